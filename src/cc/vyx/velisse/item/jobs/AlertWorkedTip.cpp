/*
 * Builds the confirmation for taking a job, with the job's name set into the text. show() stores
 * the job id before AlertTip::prepare(), since init() looks the name up by it. named() returns the
 * finished text together with the span of the name, and init() uses that span to give the name its
 * own look.
 */
#include "cc/vyx/velisse/item/jobs/AlertWorkedTip.h"

#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "platform/core/JsonObject.h"
#include "platform/core/Unicode.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TITLE_SIZE = 30;
constexpr double TEXT_SIZE = 26;
constexpr double TITLE_TOP = 30;
constexpr double BODY_WIDTH = 400;
constexpr double BODY_HEIGHT = 110;
constexpr double BODY_Y = 90;
constexpr const char* PLACEHOLDER = "{name}";

// Takes the id from a JSON object or else from the property of another object. No object, no id or
// a property that is not a number gives 0.
std::int32_t idOf(const platform::Value& data) {
  auto json = std::dynamic_pointer_cast<platform::JsonObject>(data.toObject());
  if (json) {
    const auto* id = data::Reply::find(json->json(), "id");
    return id ? data::Reply::toInt(*id) : 0;
  }
  auto object = data.toObject();
  if (!object) return 0;
  double id = object->getProperty("id").toNumber();
  return std::isnan(id) ? 0 : data::Reply::wrapInt(id);
}

}  // namespace

std::shared_ptr<AlertWorkedTip> AlertWorkedTip::show(const std::string& text,
                                                     const platform::Value& data,
                                                     const std::string& title, int state,
                                                     const platform::Listener& closeHandler) {
  auto tip = std::make_shared<AlertWorkedTip>(WIDTH, HEIGHT, state);
  tip->jobId_ = idOf(data);
  AlertTip::prepare(*tip, text, title, closeHandler);
  return tip;
}

AlertWorkedTip::Named AlertWorkedTip::named(const std::string& text, const std::string& name) {
  Named out{text, 0, 0};
  auto at = text.find(PLACEHOLDER);
  if (at == std::string::npos) return out;
  // The placeholder is looked up in the original text, so a name that itself holds "{name}" is not
  // replaced again. "Take {name}?" with "Cook" gives "Take Cook?" and the span 5 to 9.
  out.text = text.substr(0, at) + name + text.substr(at + std::string(PLACEHOLDER).size());
  if (name.empty()) return out;
  // The span is where the name was put, not the first place the name's words occur.
  out.begin =
      static_cast<int>(platform::Unicode::utf16Length(std::string_view(text).substr(0, at)));
  out.end = out.begin + static_cast<int>(platform::Unicode::utf16Length(name));
  return out;
}

void AlertWorkedTip::init() {
  AlertWinItem::init();
  title_ =
      AlertTip::addCentredLine(*this, w_, TITLE_SIZE, TITLE_TOP, AlertTip::textOf(data(), "title"));
  auto name = Common::getConfigValue("sys_job", std::to_string(jobId_), "name");
  auto shown = named(AlertTip::textOf(data(), "text"), name);
  body_ =
      AlertTip::addCentredArea(*this, w_, BODY_WIDTH, BODY_HEIGHT, TEXT_SIZE, BODY_Y, shown.text);
  // An empty span means there is no name to mark, so the body keeps its plain format.
  if (shown.end > shown.begin)
    body_->setTextFormat(platform::TextFormat(std::string(NAME_FONT), NAME_SIZE, NAME_COLOR),
                         shown.begin, shown.end);
}

}  // namespace cc::vyx::velisse::item
