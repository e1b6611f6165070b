/*
 * Keeps what one car part shows, its mesh, material and bolts, in step with its record in
 * _detailData. Fitting a tuning or stock part first replaces the record, then sends the look
 * through ShowMesh and SetRendererMaterial; _originalMaterial is what UnSelect goes back to when
 * the part is whole. Awake has to come first, because it finds the renderer and remembers the
 * template's mesh as the fallback. Bolts are numbered once by Init, and _boltIds then remembers
 * which slots were handled singly until CloseBolt clears it.
 */
#include "cars/parts/detail_view.hpp"

#include "cars/catalogue/tuning_details_config.hpp"
#include "engine/base/log.hpp"
#include "engine/core/content.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_filter.hpp"

namespace game {

void DetailView::Describe(engine::TypeBuilder<DetailView>& t) {
    t.Base<ITarget>();
    t.Field("_originalMaterial", &DetailView::_originalMaterial);
    t.Field("CrashMaterial", &DetailView::CrashMaterial);
    t.Field("redMaterial_Transparent", &DetailView::redMaterial_Transparent);
    t.Field("greenMaterial_Transparent", &DetailView::greenMaterial_Transparent);
    t.Field("DetailData", &DetailView::_detailData);
    t.Field("Dismantling", &DetailView::_dismantling);
    t.Field("CountBolt", &DetailView::_countBolt);
    t.Field("carStats", &DetailView::carStats);
    t.Field("bolts", &DetailView::_bolts);
    t.Field("CameraTo", &DetailView::_cameraTo);
    t.Field("isDecor", &DetailView::isDecor);
    t.Field("BoltCheck", &DetailView::BoltCheck);
    t.Field("IsSet", &DetailView::IsSet);
    t.Field("changedMesh", &DetailView::changedMesh);
}

void DetailView::Awake() {
    IsSet = true;
    BoltCheck = _countBolt;
    _render = GetComponent<engine::MeshRenderer>();
    if (engine::MeshRenderer* render = _render.Get()) {
        const std::vector<std::string> names = render->MaterialNames();
        // Only the first material name is remembered as the look to return to.
        if (!names.empty()) _originalMaterial = names.front();
    }
    // Taken before ShowMesh can replace the mesh, as this is the fallback for unknown or empty
    // names.
    if (auto* filter = GetComponent<engine::MeshFilter>()) _templateMesh = filter->MeshName();
    SetBoltsActive(false);
    // A weight of 0 is treated as not set and gets the CarStats default.
    if (carStats && carStats->Weight == 0.f) carStats->Weight = 3.f;
}

// Runs after Awake has read the material, so a part that is already broken shows its crash look
// from the start.
void DetailView::Start() { UnSelect(); }

engine::MeshRenderer* DetailView::Render() { return _render.Get(); }

void DetailView::SetRendererMaterial(const std::string& name) {
    engine::MeshRenderer* render = Render();
    // An unset material slot keeps what is shown rather than drawing nothing.
    if (!render || name.empty()) return;
    render->SetMaterialNames({name});
}

std::string DetailView::CurrentMaterial() const {
    const engine::MeshRenderer* render = _render.Get();
    if (!render) return {};
    const std::vector<std::string> names = render->MaterialNames();
    return names.empty() ? std::string() : names.front();
}

std::string DetailView::CurrentMesh() const {
    const auto* filter = GetComponent<engine::MeshFilter>();
    return filter ? filter->MeshName() : std::string();
}

void DetailView::UnSelect() { SetRendererMaterial(_detailData.IsBreak() ? CrashMaterial : _originalMaterial); }

void DetailView::SelectBreak() {
    SetRendererMaterial(_detailData.IsBreak() ? redMaterial_Transparent : greenMaterial_Transparent);
}

// Unlike UnSelect, this ignores damage: a broken part shows _originalMaterial while its record
// stays broken.
void DetailView::BaseMaterial() { SetRendererMaterial(_originalMaterial); }

void DetailView::SetDetail(EBreak breakType) {
    engine::LogInfo("bd SetDetail");
    _detailData.BreakType = breakType;
    // Other values change only the record; the shown material follows at the next UnSelect or
    // SelectBreak.
    if (breakType == EBreak::Repair) SetRendererMaterial(CrashMaterial);
}

void DetailView::SetActiveDecor(bool active) {
    if (!isDecor) return;
    // A part with IsSet false is left as it is, so showing the decor again does not bring back a
    // part that was taken off.
    if (IsSet) GetGameObject().SetActive(active);
    engine::LogInfo("SetActiveDecor name = {}", GetGameObject().Name());
}

std::string DetailView::ShowMesh(const std::string& meshName) {
    std::string shown = meshName;
    // A primitive's name is accepted without a content file; any other name needs its mesh file to
    // exist.
    const bool known = !meshName.empty() && (engine::Mesh::PrimitiveFromName(meshName).has_value() ||
                                             GetWorld().GetContent().Exists("meshes/" + meshName + ".json"));
    if (!known) {
        // A name from another run or another build of the content: keep the part
        // visible with its template's mesh instead of losing it.
        if (!meshName.empty()) {
            engine::LogWarning("[DetailView] mesh '{}' is unknown on '{}': the template's mesh '{}' is shown",
                               meshName, GetGameObject().Name(), _templateMesh);
        }
        shown = _templateMesh;
    }
    if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetMeshName(shown);
    // The collider follows the shown mesh, fallback included, so the two shapes stay the same.
    if (auto* collider = GetComponent<engine::MeshCollider>()) collider->SetMeshName(shown);
    return shown;
}

void DetailView::ApplyTuning(const std::string& detailId, const TuningDetailData& tuning) {
    // The whole record is replaced, so missing returns to false, and the tuning part's own mesh
    // and material are stored as the base look.
    _detailData = game::DetailData(detailId, tuning.DetailKey, tuning.DetailType, tuning.Mesh, tuning.MeshMaterial,
                                   tuning.DetailData.BreakType);
    ShowMesh(tuning.Mesh);
    // Makes UnSelect return to the tuning look. With an empty name both the remembered and the
    // shown material stay.
    if (!tuning.MeshMaterial.empty()) _originalMaterial = tuning.MeshMaterial;
    SetRendererMaterial(tuning.MeshMaterial);
}

void DetailView::SetTuningDetail(const TuningDetailData& tuning) { ApplyTuning(tuning.DetailData.Detail, tuning); }

// The record gets dickKey as its identifier in place of the tuning's own, so one tuning record can
// be fitted under several part ids.
void DetailView::SetTuningDisk(const std::string& dickKey, const TuningDetailData& tuning) {
    ApplyTuning(dickKey, tuning);
}

void DetailView::SetBasMeshAndMaterial(const game::DetailData* data) {
    if (!data) {
        engine::LogError("NULL");
        return;
    }
    // The new record is built in full before it is assigned, so data may point at this part's own
    // record. The empty key removes the tuning part, and missing returns to false.
    _detailData =
        game::DetailData(data->Detail, "", data->DetailType, data->baseMesh, data->baseMaterial, data->BreakType);
    ShowMesh(data->baseMesh);
    SetRendererMaterial(data->baseMaterial);
}

void DetailView::ApplyFromDetailDataForRepair(const game::DetailData* data) {
    if (!data) return;
    engine::LogInfo("ApplyFromDetailDataForRepair + {} tuning key {}", GetGameObject().Name(), data->TunningDetailKey);
    _detailData = *data;
    // An empty name keeps the current mesh here, whereas SetBasMeshAndMaterial would bring back
    // the template's mesh.
    if (!data->baseMesh.empty()) ShowMesh(data->baseMesh);
    if (!data->baseMaterial.empty()) {
        _originalMaterial = data->baseMaterial;
        SetRendererMaterial(data->baseMaterial);
    }
}

// Null both for an index outside the list and for a bolt that no longer exists; slots are counted
// by _countBolt, which may differ from the list's size.
Bolt* DetailView::BoltAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_bolts.size())) return nullptr;
    return _bolts[static_cast<std::size_t>(index)].Get();
}

void DetailView::Init() {
    // Both bolt setters call this each time; without the guard every call would hide the bolts and
    // forget the marked slots.
    if (_boltsInited) return;
    _boltsInited = true;
    int id = 0;
    for (const engine::Handle<Bolt>& handle : _bolts) {
        Bolt* bolt = handle.Get();
        if (!bolt) continue;
        bolt->SetId(id++);
        bolt->SetActive(false);
    }
    _boltIds.assign(static_cast<std::size_t>(_countBolt > 0 ? _countBolt : 0), -1);
}

// Slots still at -1 get isActive, marked ones the opposite. With four slots and
// SetBoltActive(false, 2) called before, _boltIds is {-1, -1, 2, -1}: passing true shows bolts 0,
// 1 and 3 and hides 2, passing false does the reverse.
void DetailView::SetBoltsActive(bool isActive) {
    if (!HasBolts()) return;
    Init();
    for (std::size_t j = 0; j < _boltIds.size(); ++j) {
        const int slot = _boltIds[j];
        if (slot == -1) {
            if (Bolt* bolt = BoltAt(static_cast<int>(j))) bolt->SetActive(isActive);
        } else if (Bolt* bolt = BoltAt(slot)) {
            bolt->SetActive(!isActive);
        }
    }
}

void DetailView::SetBoltActive(bool isActive, int id) {
    if (!HasBolts()) return;
    Init();
    if (id < 0 || id >= static_cast<int>(_boltIds.size())) {
        engine::LogError("[DetailView] '{}' has no bolt slot {}", GetGameObject().Name(), id);
        return;
    }
    // The slot is marked whichever way the bolt is switched, and stays marked until CloseBolt.
    _boltIds[static_cast<std::size_t>(id)] = id;
    if (Bolt* bolt = BoltAt(id)) bolt->SetActive(isActive);
}

// Only the marks are cleared; the bolts keep their present state until the next SetBoltsActive,
// which then treats all slots alike.
void DetailView::CloseBolt() {
    if (!HasBolts()) return;
    _boltIds.assign(static_cast<std::size_t>(_countBolt), -1);
}

}  // namespace game
