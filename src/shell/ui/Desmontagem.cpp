#include "shell/ui/Desmontagem.h"

#include <QList>
#include <QPointer>

namespace voral::shell::ui {

void desmontarFilhos(QWidget& janela) {
    // The window's handlers must not run on a window that is half taken apart.
    for (QObject* d : janela.findChildren<QObject*>()) QObject::disconnect(d, nullptr, &janela, nullptr);
    // Freeing one child may free others (a view's own children, a model it owns): the list is
    // held through guarded pointers.
    QList<QPointer<QObject>> filhos;
    for (QObject* f : janela.children()) filhos.append(f);
    for (const QPointer<QObject>& f : filhos) delete f.data();
}

} // namespace voral::shell::ui
