#pragma once

// Lets assistive technology see the main window and each viewer window as a
// frame named by its title, the status strip as a named group of its fields,
// and the meter's LCD area as one text, its reading, without the labels it is
// drawn with. Called before the main window is made; calling it again does
// nothing.
void installAccessibility();
