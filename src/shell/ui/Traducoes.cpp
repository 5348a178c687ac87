#include "shell/ui/Traducoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace voral::shell::ui {

QStringList pastasTraducao() {
    return {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

QString carregarTraducoes(QCoreApplication& app) {
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    for (const QString& pasta : pastasTraducao()) {
        // "qt_pt_BR" gathers the base, the widgets and the print support; some distributions
        // ship only "qtbase_pt_BR".
        for (const char* nome : {"qt", "qtbase"}) {
            auto* t = new QTranslator(&app);
            if (t->load(brasil, QString::fromLatin1(nome), QStringLiteral("_"), pasta)) {
                QCoreApplication::installTranslator(t);
                return t->filePath();
            }
            delete t;
        }
    }
    return {};
}

} // namespace voral::shell::ui
