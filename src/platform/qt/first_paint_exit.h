// For start-up measurements: with TESSARIL_EXIT_AFTER_FIRST_PAINT=1 in the environment the
// program quits as soon as its window has been painted once. Without it, this does nothing.
#pragma once

class QWidget;

namespace tessaril {

void exitAfterFirstPaintWhenAsked(QWidget& window);

}  // namespace tessaril
