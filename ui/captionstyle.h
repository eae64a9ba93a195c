#pragma once

#include "edition.h"

#include <QFont>

class QLabel;

// The face of the captions of the status strip and the graph window: SimSun
// 11.25 pt in the English edition, Arial 11.25 pt italic in the others, each
// with a metric-compatible face where it is missing.
QFont captionFont(lang::Edition edition);

// Grows a caption label that is too small for its text in its font, so that
// nothing is cut off: a left-aligned label grows to the right, a right-aligned
// one to the left, a centred one to both sides. A label too low grows down,
// or up and down alike where its text must stay level with what it labels.
// A label large enough is left as it is.
enum class Growth { Down, UpAndDown };
void fitLabelToText(QLabel* label, Growth vertical = Growth::Down);
