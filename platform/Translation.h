#pragma once
// Qt's own texts (standard buttons, file dialogs) and locale in Chinese.
class QApplication;

namespace jxc {

// Loads qtbase_zh_CN.qm from Qt's translations folder and installs it, so
// that standard buttons read 是/否/确定/取消. Returns false when the file is
// missing; the program then runs with Qt's English texts. Loading twice
// installs the translation once.
bool installChineseTranslation(QApplication& app);

// Makes the Chinese locale the default of every date and number Qt writes
// or reads for the program (date pickers, calendars, spin boxes), whatever
// the system's locale. Called once at start-up, before any window.
void useChineseLocale();

}  // namespace jxc
