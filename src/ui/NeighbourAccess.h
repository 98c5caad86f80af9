#pragma once

// What the interface and the tutorial need of the drag input and of a collectable, written
// against the members those components declare (InputMaster::ChangeIsActive and
// _currentValue; CollectableItem::collectableItemType and Collect). A component that does not
// declare a member yet makes the call do nothing (and the values read as none), so this layer
// builds against every stage of its neighbours. Once both declare them, these reduce to plain
// calls.

namespace sizeway::neighbour {

/// CollectableItemType's values.
constexpr int kCoin = 0;
constexpr int kKey = 1;
/// A collectable whose kind cannot be read.
constexpr int kUnknownItem = -1;

/// Switches the drag input on or off.
template <class Input>
void ChangeIsActive(Input& input, bool newActive) {
    if constexpr (requires { input.ChangeIsActive(newActive); }) input.ChangeIsActive(newActive);
}

/// The drag input's last published value, 0 when it keeps none.
template <class Input>
float CurrentDragValue(const Input& input) {
    if constexpr (requires { input._currentValue; })
        return static_cast<float>(input._currentValue);
    else
        return 0;
}

/// The item's CollectableItemType as a number (kCoin, kKey), or kUnknownItem.
template <class Item>
int ItemType(const Item& item) {
    if constexpr (requires { item.collectableItemType; })
        return static_cast<int>(item.collectableItemType);
    else
        return kUnknownItem;
}

/// Hides the item (it stays in the scene, inactive).
template <class Item>
void Collect(Item& item) {
    if constexpr (requires { item.Collect(); }) item.Collect();
}

}  // namespace sizeway::neighbour
