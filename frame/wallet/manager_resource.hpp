#pragma once
// A persistent resource holder kept for the scenes that carry it; nothing
// in the game reads it.
#include "frame/bases/singleton.hpp"

namespace game {

class ManagerResource final : public Singleton<ManagerResource> {
public:
    int Coins() const { return _coins; }
    void SetCoins(int value) { _coins = value; }
    void Save() {}
    void Load() {}

private:
    int _coins = 0;
};

}  // namespace game
