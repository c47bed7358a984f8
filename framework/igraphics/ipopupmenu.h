/*
 * Items are owned through unique pointers, so the Item pointers returned by AddItem and GetItem
 * stay valid until Clear or destruction, even when later inserts shift indices. Each item keeps
 * its state in one set of bit flags that its getters test and its setters toggle. The chosen index
 * is a plain field that is set from outside and read back through GetChosenItem, which gives null
 * for -1 or any index out of range.
 */
#pragma once
// IPopupMenu: the items of a menu that IGraphics::CreatePopupMenu shows inside the window. The
// chosen index counts every item, separators included.

#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics {

class IPopupMenu {
 public:
  class Item {
   public:
    // Each flag is one bit, so they combine: kDisabled|kChecked is 5, an item shown checked that
    // cannot be chosen.
    enum Flags { kNoFlags = 0, kDisabled = 1 << 0, kTitle = 1 << 1, kChecked = 1 << 2, kSeparator = 1 << 3 };

    // A null text becomes empty; the tag defaults to -1.
    Item(const char* text, int flags = kNoFlags, int tag = -1)
        : mText(text ? text : ""), mFlags(flags), mTag(tag) {}

    const std::string& GetText() const { return mText; }
    void SetText(const char* text) { mText = text ? text : ""; }
    int GetFlags() const { return mFlags; }
    int GetTag() const { return mTag; }
    void SetTag(int tag) { mTag = tag; }
    bool GetEnabled() const { return !(mFlags & kDisabled); }
    bool GetChecked() const { return (mFlags & kChecked) != 0; }
    bool GetIsSeparator() const { return (mFlags & kSeparator) != 0; }
    bool GetIsTitle() const { return (mFlags & kTitle) != 0; }
    // Separators, titles and disabled items cannot be chosen.
    bool GetIsChoosable() const { return !(mFlags & (kDisabled | kSeparator | kTitle)); }
    // Touches only the kChecked bit and leaves the other flags as they were.
    void SetChecked(bool on) { mFlags = on ? (mFlags | kChecked) : (mFlags & ~kChecked); }
    void SetEnabled(bool on) { mFlags = on ? (mFlags & ~kDisabled) : (mFlags | kDisabled); }

   private:
    std::string mText;
    int mFlags;
    int mTag;
  };

  explicit IPopupMenu(const char* title = "") : mTitle(title ? title : "") {}

  // Removes every item and forgets the choice.
  void Clear() {
    mItems.clear();
    mChosenItemIdx = -1;
  }

  // Appends an item (index -1) or inserts it at index; returns it.
  Item* AddItem(const char* text, int index = -1, int itemFlags = Item::kNoFlags) {
    return AddItem(std::make_unique<Item>(text, itemFlags), index);
  }
  Item* AddItem(std::unique_ptr<Item> item, int index = -1) {
    Item* raw = item.get();
    // An index past the end appends just as -1 does: with 3 items, index 3 or 7 both add at
    // position 3. An insert shifts later items up by one without adjusting mChosenItemIdx.
    if (index < 0 || index >= NItems())
      mItems.push_back(std::move(item));
    else
      mItems.insert(mItems.begin() + index, std::move(item));
    return raw;
  }
  Item* AddSeparator(int index = -1) { return AddItem("", index, Item::kSeparator); }

  int NItems() const { return static_cast<int>(mItems.size()); }
  // Indices out of range, -1 included, give null instead of failing.
  Item* GetItem(int index) { return index >= 0 && index < NItems() ? mItems[index].get() : nullptr; }
  const Item* GetItem(int index) const {
    return index >= 0 && index < NItems() ? mItems[index].get() : nullptr;
  }
  const char* GetItemText(int index) const {
    const Item* item = GetItem(index);
    // Gives an empty string for a missing item, so the result is never null.
    return item ? item->GetText().c_str() : "";
  }

  int GetChosenItemIdx() const { return mChosenItemIdx; }
  void SetChosenItemIdx(int index) { mChosenItemIdx = index; }
  Item* GetChosenItem() { return GetItem(mChosenItemIdx); }

  const std::string& GetTitle() const { return mTitle; }

 private:
  std::string mTitle;
  std::vector<std::unique_ptr<Item>> mItems;
  int mChosenItemIdx = -1;
};

}  // namespace iplug::igraphics
