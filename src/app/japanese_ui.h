// The whole interface is Japanese: Qt's own texts (the buttons of message boxes, the text area's
// context menu, standard dialogs) come from Qt's Japanese translations whatever the user's
// locale.
#pragma once

class QCoreApplication;

namespace tabiro {

// Installs Qt's Japanese translations into the application; false when they are not installed
// (Debian's qt6-translations-l10n), and Qt's English texts then stay.
bool UseJapaneseQtTexts(QCoreApplication& app);

}  // namespace tabiro
