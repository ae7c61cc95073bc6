// What assistive technology hears of each control of the panel: a name that says what the control
// is and a description of what it does, both in Japanese, from one table. A control named by its
// caption keeps the caption as its name (it changes with Shift and Ctrl on some buttons, and tests
// and UI automation find the buttons by it); the rest (fields, "esc" boxes, "->" and "<-") have
// names of their own.
#pragma once

#include <QString>
#include <vector>

namespace tabiro {

struct PanelControlName {
    QString object;       // the control's object name
    QString name;         // empty: the caption names the control
    QString description;  // what it does
};

// Every control of the panel, in no particular order.
const std::vector<PanelControlName>& PanelControlNames();

}  // namespace tabiro
