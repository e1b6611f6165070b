/*
 * Finds car models by key and prepares car templates for use. Find reads the map that Entries
 * fills once with pointers into carEntries, so that vector must not change after the first lookup.
 * LoadCarTemplate repairs bolt counts on the template object itself, before the caller gets it, so
 * copies made from it start with the repaired counts.
 */
#include "cars/catalogue/cars_data.hpp"

#include <vector>

#include "cars/parts/detail_view.hpp"
#include "engine/base/log.hpp"
#include "engine/base/statics.hpp"
#include "engine/core/content.hpp"
#include "engine/core/game_object.hpp"

namespace game {

const std::map<std::string, const CarEntry*, std::less<>>& CarsData::Entries() const {
    if (!_built) {
        _built = true;
        for (const CarEntry& entry : carEntries) {
            if (entry.KeyCar.empty()) continue;
            _entries.try_emplace(entry.KeyCar, &entry);  // the first of a key wins
        }
    }
    return _entries;
}

const CarEntry* CarsData::Find(std::string_view keyCar) const {
    const auto& entries = Entries();
    auto it = entries.find(keyCar);
    return it == entries.end() ? nullptr : it->second;
}

namespace {

void CheckBolts(engine::GameObject& root, std::string_view templateName) {
    for (DetailView* part : root.GetComponentsInChildren<DetailView>(true)) {
        const std::string& id = part->GetDetailData().Detail;
        const std::string& name = id.empty() ? part->GetGameObject().Name() : id;
        const int count = part->GetCountBolt();
        if (count == 0) {
            engine::LogError("Car template '{}': part '{}' has CountBolt 0 and could never be screwed on; "
                             "it is treated as a part without bolts (-1)",
                             templateName, name);
            part->SetCountBolt(-1);
            continue;
        }
        // A negative count already marks a part without bolts, so its bolt list is not examined.
        if (count < 0) continue;
        const auto& bolts = part->GetBolts();
        // The list must have exactly the claimed length and no unset handle: CountBolt 4 with
        // three bolts fails here, and so does 4 with one of four unset.
        bool complete = static_cast<int>(bolts.size()) == count;
        for (const auto& bolt : bolts) complete = complete && bolt;
        if (!complete) {
            engine::LogError("Car template '{}': part '{}' has CountBolt {} but {} bolts set; "
                             "it is treated as a part without bolts (-1)",
                             templateName, name, count, bolts.size());
            part->SetCountBolt(-1);
        }
    }
}

}  // namespace

engine::GameObject* LoadCarTemplate(engine::Content& content, std::string_view templateName) {
    engine::GameObject* root = content.LoadTemplate(templateName);
    if (!root) return nullptr;
    // The template object stays loaded for its world: a check made on it holds
    // for every copy, so it is made once per loaded template.
    static engine::ResettableStatic<std::vector<engine::Handle<engine::GameObject>>> checked;
    // Handles of templates that are gone are dropped first, so the list doesn't grow and a
    // template loaded anew is checked again.
    std::erase_if(*checked, [](const engine::Handle<engine::GameObject>& h) { return !h; });
    for (const auto& handle : *checked) {
        // Identity is compared by object, not by name, so a reloaded template under the same name
        // counts as new.
        if (handle.Get() == root) return root;
    }
    CheckBolts(*root, templateName);
    checked->emplace_back(root);
    return root;
}

}  // namespace game
