#include "cc/vyx/velisse/item/stories/AlertStudyStoryItem.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"

namespace cc::vyx::velisse::item {

data::StoryDataPtr AlertStudyStoryItem::story() const {
  const auto& role = data::UserData::getInstance()->role();
  return role ? role->study()->story() : nullptr;
}

void AlertStudyStoryItem::readDatas(int cmd, const platform::Value& data) {
  if (cmd == Command::STUDY_KEY) kept_ = data;
}

void AlertStudyStoryItem::endRule() {
  switch (storyType()) {
    case 1: {
      setStoryType(0);
      // The flow disposes this popup: the reply goes on from here.
      platform::Value reply = kept_;
      Navigator::flow(Navigator::GAME_STUDY_RESULT);
      // A chain that ended while the popup was opening has no reply yet: the protocol hands it
      // to the result itself.
      if (!reply.isNull()) Navigator::readDatas(Command::STUDY_KEY, reply);
      break;
    }
    case 2:
      setStoryType(0);
      Navigator::flow(Navigator::CMD_BACK);
      break;
    default:
      break;
  }
}

}  // namespace cc::vyx::velisse::item
