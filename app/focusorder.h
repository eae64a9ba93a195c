#pragma once

#include <QWidget>

#include <initializer_list>

// Chains the controls that take the focus by Tab so that Tab visits the
// panels in the order given, each panel's controls in the order the panel
// made them. Called once all panels are made.
void chainFocus(std::initializer_list<QWidget*> panels);
