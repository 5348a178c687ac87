#include "shell/ui/Desmontagem.h"

#include <QLayout>
#include <QList>
#include <QPointer>

namespace voral::shell::ui {

void desmontarFilhos(QWidget& janela) {
    // The window's handlers must not run on a window that is half taken apart.
    for (QObject* d : janela.findChildren<QObject*>()) QObject::disconnect(d, nullptr, &janela, nullptr);
    // The widgets first, then what they showed (models and other helpers). The window's own
    // layout stays: the window (a main window in particular) still refers to it while its
    // children go, and QWidget frees it. Freeing one child may free others (a view's own
    // children, a model it owns), hence the guarded pointers.
    QList<QPointer<QObject>> widgets, outros;
    for (QObject* f : janela.children()) {
        if (f->isWidgetType()) widgets.append(f);
        else if (!qobject_cast<QLayout*>(f)) outros.append(f);
    }
    for (const QPointer<QObject>& f : widgets) delete f.data();
    for (const QPointer<QObject>& f : outros) delete f.data();
}

} // namespace voral::shell::ui
