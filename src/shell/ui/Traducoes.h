#pragma once
// Qt's own texts (file dialogs, standard buttons, the context menu of edits, print dialogs) in
// Portuguese, as every other text of the program.
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace voral::shell::ui {

// Folders searched for Qt's translation files, in order: "translations" beside the program
// (a Windows installation ships them there), then Qt's own folder.
QStringList pastasTraducao();

// Installs Qt's Brazilian Portuguese translations into the application and makes Brazilian
// Portuguese the default locale (dates, numbers, day names). Answers the file loaded, or an
// empty text when none was found: Qt then speaks English, and nothing else changes.
QString carregarTraducoes(QCoreApplication& app);

} // namespace voral::shell::ui
