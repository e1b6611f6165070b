#pragma once
// Something the player holds a quantity of: a currency balance, or an item's
// owned flag (0 or 1). Assets live for the run, owned by their collection.
#include <string>
#include <utility>

#include "engine/event/event.hpp"

namespace game {

class ConsumableSO {
public:
    explicit ConsumableSO(std::string name) : _name(std::move(name)) {}
    virtual ~ConsumableSO() = default;
    ConsumableSO(const ConsumableSO&) = delete;
    ConsumableSO& operator=(const ConsumableSO&) = delete;

    const std::string& Name() const { return _name; }
    /// The asset's name; unique within its collection.
    const std::string& GetSaveID() const { return _name; }
    /// A balance, or for an item 0 or less when not owned.
    int Quantity() const { return _quantity; }

    /// Sets the quantity to 1 unless something is held already.
    virtual void SetOwned();
    virtual void Consume(int amount) = 0;

    /// Raised after the quantity changed.
    engine::Event<> OnQuanityChanged;

protected:
    int _quantity = 0;

private:
    std::string _name;
};

}  // namespace game
