/*
 * Keeps appended text scrolled to its end by setting the scroll line to maxScrollV() after each
 * append or resize.
 */
#include "platform/text/RichTextView.h"

namespace platform {

RichTextView::RichTextView(const TextFormat& format) {
  setMultiline(true);
  setWordWrap(true);
  setSelectable(false);
  setMouseEnabled(false);
  setDefaultTextFormat(format);
}

void RichTextView::setSize(double width, double height) {
  setWidth(width);
  setHeight(height);
  showEnd();
}

void RichTextView::clear() {
  setText("");
}

// Hides the non-virtual base method, so a call through a TextField reference appends without
// scrolling.
void RichTextView::appendText(const std::string& utf8) {
  TextField::appendText(utf8);
  showEnd();
}

void RichTextView::showEnd() {
  setScrollV(maxScrollV());
}

}  // namespace platform
