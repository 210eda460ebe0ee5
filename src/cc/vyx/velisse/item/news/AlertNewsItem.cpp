#include "cc/vyx/velisse/item/news/AlertNewsItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"

namespace cc::vyx::velisse::item {

AlertNewsItem::AlertNewsItem(vorn::data::ArrayListPtr row) : row_(std::move(row)) {
  setMouseChildren(false);
  if (row_) setData(platform::Value(row_));
}

void AlertNewsItem::init() {
  AlertItem::init();
  setVisible(true);
  build();
  if (armed_) listen();
}

void AlertNewsItem::setClick() {
  armed_ = true;
  if (stage()) listen();
}

void AlertNewsItem::listen() {
  if (listening() || disposeed()) return;
  auto stage = this->stage();
  if (!stage) return;
  stage_ = stage;
  // A tap on anything below the stage is heard in the stage's capture phase, before any widget
  // can stop it; a tap on the bare stage only at the stage itself. A tap whose dispatch began
  // before the popup was armed has passed the stage's capture phase already, and reaches the
  // stage afterwards only in its bubbling phase, which both listeners ignore.
  early_ = guardedListener([this](platform::Event&) { remove(); });
  onStage_ = guardedListener([this](platform::Event& e) {
    if (e.eventPhase() == platform::EventPhase::AtTarget) remove();
  });
  stage->addEventListener(platform::MouseEvent::CLICK, early_, true);
  stage->addEventListener(platform::MouseEvent::CLICK, onStage_, false);
}

void AlertNewsItem::stopListening() {
  if (auto stage = stage_.lock()) {
    stage->removeEventListener(platform::MouseEvent::CLICK, early_, true);
    stage->removeEventListener(platform::MouseEvent::CLICK, onStage_, false);
  }
  stage_.reset();
  early_ = nullptr;
  onStage_ = nullptr;
}

void AlertNewsItem::dispose() {
  stopListening();
  AlertItem::dispose();
}

AlertNewsItem::Headline AlertNewsItem::headline(const std::string& cell) {
  Headline out;
  auto cut = cell.find('_');
  out.text = cell.substr(0, cut);
  if (cut != std::string::npos) out.index = data::Reply::textToInt(cell.substr(cut + 1));
  return out;
}

TextPtr AlertNewsItem::headlineText(const std::string& cell, std::int32_t size, bool bold,
                                    bool named) {
  auto line = headline(cell);
  auto text = std::make_shared<Text>();
  text->setType(Text::TEXT_LABEL);
  text->setFont(std::nullopt);
  text->setBold(bold);
  text->setSize(Common::fontSize(size));
  text->setColor(Common::fontColor(line.index));
  text->setText(named ? Common::getText2(line.text) : line.text);
  return text;
}

std::string AlertNewsItem::cell(const std::string& column) const {
  return row_ ? row_->get(column).toString() : std::string();
}

}  // namespace cc::vyx::velisse::item
