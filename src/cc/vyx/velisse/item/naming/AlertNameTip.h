#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/naming/NameField.h"
#include "platform/core/Event.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::item {

// The first naming dialog of the tutorial plot: a name field pre-filled with random names from
// the name tables (refresh shows the next), and OK sending the held name as INIT_NAME_KEY.
// `data` is {title, text, data: {fun, gfId}}: `fun` 1 names the player, 2 the girl. The dialog
// closes as it sends; a caller that must learn of a failed naming (the plot waits for the reply)
// sets a failure function, which hears the name that was sent.
class AlertNameTip : public AlertWinItem {
 public:
  static constexpr int WIDTH = 500;
  static constexpr int HEIGHT = 250;
  static constexpr int BATCH = 10;
  static constexpr const char* EMPTY_NAME = "名字不为空";

  explicit AlertNameTip(int state = 1) : AlertWinItem(WIDTH, HEIGHT, state) {}
  std::string className() const override { return "cc.vyx.velisse.item::AlertNameTip"; }

  // A new dialog with data {title, text, data}, not yet shown: the caller places it (modal and
  // centred). A handler given here hears its "close".
  static std::shared_ptr<AlertNameTip> show(const std::string& text, const platform::Value& data,
                                            const std::string& title = "", int state = 1,
                                            const platform::Listener& closeHandler = nullptr);

  // Called once, with the name sent, when that naming request ends in a shown failure.
  using Failed = std::function<void(const std::string& name)>;
  void setFailed(Failed failed) { failed_ = std::move(failed); }
  // Opens with this name held instead of a random one (a dialog reopened after a failure).
  void holdName(std::string name) { preset_ = std::move(name); }

  // The next random name of the batch (a new batch once it is used up).
  void refresh();
  // Sends the held name, or says that a name is needed.
  void confirm();

  const NameField& name() const { return name_; }
  NameField& name() { return name_; }
  const ButtonPtr& refreshButton() const { return refresh_; }
  const ButtonPtr& enterButton() const { return enter_; }
  const TextPtr& titleText() const { return title_; }
  const TextPtr& bodyText() const { return body_; }

 protected:
  void init() override;

 private:
  // A text of the inner data ({fun, gfId}); "" when absent.
  std::string target(std::string_view key) const;

  NameField name_;
  std::vector<std::string> batch_;
  std::string preset_;
  Failed failed_;
  TextPtr title_;
  TextPtr body_;
  ButtonPtr refresh_;
  ButtonPtr enter_;
};

using AlertNameTipPtr = std::shared_ptr<AlertNameTip>;

}  // namespace cc::vyx::velisse::item
