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
// From then on each of these boxes too narrow for its text shows the whole
// text as its tooltip (whatever text and width it has later); a box whose
// text fits shows its own tooltip, or its combo box's, as before.
void showTextsFromStart(QWidget* form);

}  // namespace jxc
