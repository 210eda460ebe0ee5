#pragma once

#include <array>
#include <functional>
#include <memory>

#include "cc/vyx/velisse/item/kit/AbilitysItem.h"
#include "cc/vyx/velisse/item/kit/EquipButtonItem.h"
#include "cc/vyx/velisse/item/kit/EquipItem.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/PropertyButtonItem.h"
#include "platform/display/DisplayObjectContainer.h"

namespace cc::vyx::velisse::item {

// The side columns of the girl screens: on the left the ability tab over the ability panel, on
// the right the four equipment slots with their own tab. A tap on a tab slides its column in or
// out over 0.2 s; taps during a slide (or while the screen says it is busy) are ignored.
class GirlColumns : public std::enable_shared_from_this<GirlColumns> {
  struct Private {
    explicit Private() = default;
  };

 public:
  GirlColumns(Private, bool abilityOpen, bool equipOpen);
  ~GirlColumns();

  // Builds the pieces, laid out on the logical stage, and adds them to the screen.
  static std::shared_ptr<GirlColumns> create(
      const std::shared_ptr<platform::DisplayObjectContainer>& screen, bool abilityOpen = true,
      bool equipOpen = true);

  bool abilityOpen() const { return abilityOpen_; }
  bool equipOpen() const { return equipOpen_; }
  bool sliding() const { return sliding_; }
  // The screen's entrance animation: taps are ignored while it runs.
  void setBusy(bool value) { busy_ = value; }
  // For a screen that moves the pieces itself (an entrance): only the flags change.
  void setOpen(bool ability, bool equip) {
    abilityOpen_ = ability;
    equipOpen_ = equip;
  }

  // What a tap on a tab does.
  void toggleAbility();
  void toggleEquip();
  // Called when a slide is over.
  std::function<void()> onSlideEnd;

  const ItemPtr& abilityColumn() const { return abilityColumn_; }
  const PropertyButtonItemPtr& abilityTab() const { return abilityTab_; }
  const AbilitysItemPtr& abilitys() const { return abilitys_; }
  const ItemPtr& equipColumn() const { return equipColumn_; }
  const EquipButtonItemPtr& equipTab() const { return equipTab_; }
  // The slots of the types 1 to 4.
  const std::array<EquipItemPtr, 4>& slots() const { return slots_; }

  // Stops the slides; the pieces stay with the screen.
  void dispose();

 private:
  void place();
  void slide(const platform::DisplayObjectPtr& main, double mainX,
             const platform::DisplayObjectPtr& tab, double tabX);

  bool abilityOpen_;
  bool equipOpen_;
  bool sliding_ = false;
  bool busy_ = false;
  double width_;
  ItemPtr abilityColumn_;
  PropertyButtonItemPtr abilityTab_;
  AbilitysItemPtr abilitys_;
  ItemPtr equipColumn_;
  EquipButtonItemPtr equipTab_;
  std::array<EquipItemPtr, 4> slots_{};
};

using GirlColumnsPtr = std::shared_ptr<GirlColumns>;

}  // namespace cc::vyx::velisse::item
