#include "shell/ui/Traducoes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace voral::shell::ui;

TEST(Traducoes, QtsOwnDialogsAndMenusSpeakPortuguese) {
    const QLocale antes;
    const QString arquivo = carregarTraducoes(*qApp);
    ASSERT_FALSE(arquivo.isEmpty()) << "Qt's Portuguese translations are missing (package qt6-translations-l10n)";
    struct Caso {
        const char* contexto;
        const char* ingles;
    };
    // The texts a user met in English: the file dialog, the standard buttons, the edit menu.
    for (const Caso& c : {Caso{"QFileDialog", "Look in:"}, Caso{"QPlatformTheme", "Cancel"},
                          Caso{"QWidgetTextControl", "&Undo"}, Caso{"QLineEdit", "&Paste"},
                          Caso{"QFileDialog", "&Choose"}}) {
        const QString traduzido = QCoreApplication::translate(c.contexto, c.ingles);
        EXPECT_NE(traduzido, QString::fromLatin1(c.ingles)) << c.contexto << " / " << c.ingles;
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QLocale().language(), QLocale::Portuguese);
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));

    // The other tests run in the language they expect.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QLocale::setDefault(antes);
}
