#pragma once
// One part on a car: its state (DetailData), stats, bolts and the materials
// that show damage and highlight. Materials and meshes are render asset names.
#include <optional>
#include <string>
#include <vector>

#include "cars/parts/bolt.hpp"
#include "cars/parts/car_stats.hpp"
#include "cars/parts/detail_data.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/handle_codec.hpp"
#include "engine/reflect/type_description.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "frame/interface/i_target.hpp"

namespace game {

struct TuningDetailData;

class DetailView final : public ITarget {
public:
    std::string CrashMaterial;
    std::string redMaterial_Transparent;
    std::string greenMaterial_Transparent;
    /// The part's stats; none when a tuning part without stats was fitted.
    std::optional<game::CarStats> carStats = game::CarStats{};
    /// A decor slot: shown only while a tuning part is fitted to it.
    bool isDecor = false;
    /// Bolt counter of the bolt machine: bolts still in while unscrewing, bolts
    /// driven in while screwing on.
    int BoltCheck = 0;
    /// The part is fitted on the car.
    bool IsSet = true;
    /// The mesh differs between fittings, so a restored fitting restores it too.
    bool changedMesh = false;

    game::DetailData& GetDetailData() { return _detailData; }
    const game::DetailData& GetDetailData() const { return _detailData; }
    EDismantling GetDismantling() const { return _dismantling; }
    void SetDismantling(EDismantling value) { _dismantling = value; }
    /// -1 (or any count below 1): the part has no bolts.
    int GetCountBolt() const { return _countBolt; }
    void SetCountBolt(int count) { _countBolt = count; }
    bool HasBolts() const { return _countBolt > 0; }
    const std::vector<engine::Handle<Bolt>>& GetBolts() const { return _bolts; }
    void SetBolts(std::vector<engine::Handle<Bolt>> bolts) { _bolts = std::move(bolts); }
    engine::Handle<engine::GameObject> GetCameraTo() const { return _cameraTo; }
    void SetCameraTo(engine::Handle<engine::GameObject> pose) { _cameraTo = pose; }
    bool IsDecor() const { return isDecor; }
    const std::optional<game::CarStats>& CarStat() const { return carStats; }
    const std::string& OriginalMaterial() const { return _originalMaterial; }
    /// The mesh the part had when it was created: the template's own.
    const std::string& TemplateMesh() const { return _templateMesh; }
    /// Per bolt slot: -1 screwed in, else the bolt's id (handled). Empty before Init.
    const std::vector<int>& BoltIds() const { return _boltIds; }

    void UnSelect();
    void SelectBreak();
    void BaseMaterial();
    void SetDetail(const game::DetailData& data) { _detailData = data; }
    /// Repair also shows the crash material; the others keep the current material.
    void SetDetail(EBreak breakType);
    void SetCarStat(std::optional<game::CarStats> stats) { carStats = std::move(stats); }
    void SetActiveDecor(bool active);
    void SetTuningDetail(const TuningDetailData& tuning);
    void SetTuningDisk(const std::string& dickKey, const TuningDetailData& tuning);
    /// Restores the stock part from `data`; null is logged and changes nothing.
    void SetBasMeshAndMaterial(const game::DetailData* data);
    void ApplyFromDetailDataForRepair(const game::DetailData* data);
    /// Shows `meshName` on the mesh filter (and mesh collider); an empty or
    /// unknown name falls back to the template's mesh. Returns the name shown.
    std::string ShowMesh(const std::string& meshName);
    /// The material name on the renderer; empty without one.
    std::string CurrentMaterial() const;
    /// The mesh name on the filter; empty without one.
    std::string CurrentMesh() const;

    void Init();
    void SetBoltsActive(bool isActive);
    void SetBoltActive(bool isActive, int id);
    void CloseBolt();

    void Awake() override;
    void Start() override;

    static void Describe(engine::TypeBuilder<DetailView>& t);

private:
    void SetRendererMaterial(const std::string& name);
    void ApplyTuning(const std::string& detailId, const TuningDetailData& tuning);
    engine::MeshRenderer* Render();
    /// The bolt of that slot, or null for an empty or out-of-range slot.
    Bolt* BoltAt(int index) const;

    std::string _originalMaterial;
    game::DetailData _detailData;
    EDismantling _dismantling = EDismantling::TakeOff;
    int _countBolt = -1;
    std::vector<engine::Handle<Bolt>> _bolts;
    engine::Handle<engine::GameObject> _cameraTo;
    engine::Handle<engine::MeshRenderer> _render;
    std::string _templateMesh;
    std::vector<int> _boltIds;
    bool _boltsInited = false;
};

}  // namespace game
