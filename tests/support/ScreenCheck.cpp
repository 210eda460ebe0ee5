#include "support/ScreenCheck.h"

#include <algorithm>

#include "support/Fit.h"
#include "support/Legibility.h"
#include "support/ScreenObjects.h"

namespace testsupport {

ScreenCheck::ScreenCheck(std::vector<ScreenAllowance> allowances)
    : allowances_(std::move(allowances)) {}

std::shared_ptr<platform::BitmapData> ScreenCheck::render(
    platform::Stage& stage, const std::optional<platform::Rectangle>& part) {
  bool sameSize = stage.windowWidth() == stage.stageWidth() &&
                  stage.windowHeight() == stage.stageHeight() && stage.stageToWindow().isIdentity();
  if (stage.renderer() && sameSize) {
    if (auto frame = stage.captureFrame()) return frame;
  }
  auto frame = std::make_shared<platform::BitmapData>(stage.stageWidth(), stage.stageHeight(),
                                                      false, 0xFF000000u | stage.color());
  frame->draw(stage, {}, {}, part);
  return frame;
}

std::vector<std::shared_ptr<platform::TextField>> ScreenCheck::readableTexts(
    const platform::Stage& stage) {
  std::vector<std::shared_ptr<platform::TextField>> texts;
  ScreenObjects::each(stage, [&](const platform::DisplayObjectPtr& o) {
    auto text = std::dynamic_pointer_cast<platform::TextField>(o);
    if (!text || !ScreenObjects::shown(*text) || !ScreenObjects::hasText(*text)) return;
    if (ScreenObjects::inItsViewport(*text, ScreenObjects::shownText(*text), stage).isEmpty())
      return;
    texts.push_back(text);
  });
  return texts;
}

std::vector<std::shared_ptr<platform::TextField>> ScreenCheck::notBehindPopups(
    const std::vector<std::shared_ptr<platform::TextField>>& texts,
    const platform::DisplayObjectContainer* popupLayer) {
  if (!popupLayer) return texts;
  const auto& popups = popupLayer->children();
  std::vector<platform::Rectangle> areas;
  for (const auto& p : popups)
    areas.push_back(ScreenObjects::shown(*p) ? ScreenObjects::shownBounds(*p)
                                             : platform::Rectangle{});
  std::vector<std::shared_ptr<platform::TextField>> out;
  for (const auto& t : texts) {
    // The popups above the text: all of them for a screen's text, those opened after its own
    // for a popup's.
    std::size_t above = 0;
    for (std::size_t i = 0; i < popups.size(); ++i)
      if (ScreenObjects::holds(*popups[i], *t)) above = i + 1;
    platform::Rectangle ink = ScreenObjects::inkOfText(*t);
    bool covered = false;
    for (std::size_t i = above; i < areas.size() && !covered; ++i)
      covered = areas[i].intersects(ink);
    if (!covered) out.push_back(t);
  }
  return out;
}

std::vector<ScreenFinding> ScreenCheck::check(platform::Stage& stage, const std::string& screen,
                                              const platform::DisplayObjectContainer* popupLayer) {
  auto texts = readableTexts(stage);
  auto frame = render(stage);
  auto found = Legibility::check(
      stage, notBehindPopups(texts, popupLayer), *frame,
      [&](const platform::Rectangle& part) { return render(stage, part); }, screen);
  auto fit = Fit::check(stage, texts, popupLayer, screen);
  found.insert(found.end(), fit.begin(), fit.end());
  sheet_.add(screen, *frame);
  std::vector<ScreenFinding> left;
  for (auto& f : found) {
    bool covered = std::any_of(allowances_.begin(), allowances_.end(),
                               [&](const ScreenAllowance& a) { return a.covers(f); });
    (covered ? allowed_ : left).push_back(std::move(f));
  }
  return left;
}

}  // namespace testsupport
