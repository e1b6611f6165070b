#pragma once
// The parts stash that hands loose parts of one car model between the repair
// and the tuning scene: an InventoryData record per car model in the
// preference store, plus the name of the scene that wrote it last (the
// sender). A scene takes the stash over only when the other scene wrote it.
// Nothing is held in memory: every call reads, changes and writes the record.
//
// Slots are not unique by key (a replaced stash keeps one slot per strip
// cell); readers sum counts per key. Keys compare exactly, senders ignoring
// case. The keys "details" and "details_sender" of older saves are read when a
// car model has no stash of its own, and never written.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cars/inventory/inventory_data.hpp"

namespace game {

class ViewInventory;

class DetailsStash {
public:
    static constexpr std::string_view STASH_KEY = "details";
    static constexpr std::string_view STASH_SENDER = "details_sender";
    static constexpr std::string_view SENDER_TUNING = "tuning";
    static constexpr std::string_view SENDER_REPAIR = "repair";
    static constexpr std::string_view kNoSender = "<none>";

    static std::string StashKeyTyped(std::string_view carId);
    static std::string SenderKeyTyped(std::string_view carId);

    /// The stash as stored; none when absent or not a record.
    static std::optional<InventoryData> Read(std::string_view carId);
    /// The sender under the car's sender key; "<none>" when absent.
    static std::string Sender(std::string_view carId);

    /// Adds `count` of `key` to the first slot of that key (taking `obj` when
    /// the slot has none) or to a new slot at the end, and marks the sender.
    /// Nothing for an empty car id or key or a count of 0 or less.
    static void UpsertForCar(std::string_view carId, std::string_view key, int count, std::string_view obj,
                             std::string_view sender);
    /// Takes up to `count` of `key` from its slots in order, removing emptied
    /// slots; asking for more than there is takes what there is. The sender is kept.
    static void DecrementForCar(std::string_view carId, std::string_view key, int count);

    /// The repair strip's save: the stash becomes exactly `slots`, sender
    /// "repair". Only the repair scene's parts strip may write here (other
    /// grids would overwrite the car's parts with their own items); any other
    /// grid is refused with an error and nothing is written.
    static bool ReplaceFromRepairStrip(const ViewInventory& strip, std::string_view carId,
                                       const std::vector<SlotData>& slots);
    /// The tuning scene's closing snapshot: the stash becomes exactly `slots`, sender "tuning".
    static void ReplaceFromTuning(std::string_view carId, const std::vector<SlotData>& slots);

    /// A stash written by the tuning scene, read for the repair strip's merge.
    struct Takeover {
        /// The keys it was read from: the car's own or the older shared pair.
        std::string stashKey;
        std::string senderKey;
        /// Per key, in order of first appearance: the summed count (keys empty or counts 0 or less left out).
        std::vector<std::pair<std::string, int>> wanted;
    };
    /// The stash the repair strip must take over, or none: no stash (own or
    /// older), a sender other than "tuning" (any case), or a text that is not
    /// a record. Changes nothing. `isTuningKey` only labels the log lines.
    static std::optional<Takeover> ReadTuningStash(std::string_view carId,
                                                   const std::function<bool(std::string_view)>& isTuningKey = {});

    /// What the strip must change to hold exactly the wanted counts.
    struct MergePlan {
        /// Held keys and how many to take out.
        std::vector<std::pair<std::string, int>> remove;
        /// Wanted keys and how many to add.
        std::vector<std::pair<std::string, int>> add;
    };
    static MergePlan PlanMerge(const Takeover& stash, const std::map<std::string, int>& held);

    /// Deletes the keys the stash was taken over from and saves the store.
    static void FinishTakeover(const Takeover& stash);

private:
    static void Write(std::string_view carId, const InventoryData& data, std::string_view sender);
};

}  // namespace game
