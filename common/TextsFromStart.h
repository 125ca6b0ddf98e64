#pragma once
// A line edit whose text is set or typed shows the text's end when the box
// is too narrow for it. A window showing a record calls this so that its
// boxes read from the first character, as a box does when tabbed into.

class QWidget;

namespace jxc {

// Every text box of the window (editable combo boxes' included) shows its
// text from the start, except the box being typed in, the text parts of
// date and number boxes (which keep their own cursor), and boxes of other
// windows the form owns (a pick dialog keeps its own).
void showTextsFromStart(QWidget* form);

}  // namespace jxc
