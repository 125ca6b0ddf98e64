#pragma once
// Qt's own texts (standard buttons, file dialogs) in Chinese.
class QApplication;

namespace jxc {

// Loads qtbase_zh_CN.qm from Qt's translations folder and installs it, so
// that standard buttons read 是/否/确定/取消. Returns false when the file is
// missing; the program then runs with Qt's English texts. Loading twice
// installs the translation once.
bool installChineseTranslation(QApplication& app);

}  // namespace jxc
