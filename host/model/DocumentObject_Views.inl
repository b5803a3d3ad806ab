// The document object's IModelDoc2 view calls: model views and named views, display modes,
// graphics updates, lights and the document's appearance.
// DocumentObject.cpp includes this part and instantiates it for the three kinds of document.
#include "host/model/DocumentObject.h"

namespace kv::host {

template <class Chain> HRESULT DocumentObject<Chain>::SetDisplayMode(LONG mode, VARIANT_BOOL on) {
    if (!open_)
        return this->Log("SetDisplayMode", E_FAIL, mode, LONG(on));
    if (mode < display_mode::kWireframe || mode > display_mode::kEdgesOverlay)
        return this->Log("SetDisplayMode", E_INVALIDARG, mode, LONG(on));
    if (mode == display_mode::kEdgesOverlay)
        edgesOver_ = on != 0;
    else
        displayMode_ = mode;
    for (const kv::ComPtr<ModelView>& view : views_)
        view->SetDisplayMode(mode, on != 0);
    return this->Log("SetDisplayMode", S_OK, mode, LONG(on));
}

template <class Chain> HRESULT DocumentObject<Chain>::GetFirstModelView(IModelView** view) {
    if (!view)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    return HandOut(views_.empty() ? nullptr : static_cast<IModelView*>(views_.front().Get()), view);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetActiveView(IModelView** view) {
    if (!view)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    return HandOut(static_cast<IModelView*>(activeView_), view);
}

template <class Chain> HRESULT DocumentObject<Chain>::CreateNewWindow(IModelView** view) {
    if (!open_)
        return this->Log("CreateNewWindow", E_FAIL);
    this->Log("CreateNewWindow", S_OK);
    CreateView();
    if (view)
        HandOut(static_cast<IModelView*>(activeView_), view);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetModelViewCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *count = LONG(std::size(kStandardViews) + namedViews_.size());
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetModelViewNames(VARIANT* names) {
    if (!names)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<std::wstring> texts(std::begin(kStandardViews), std::end(kStandardViews));
    for (const NamedView& view : namedViews_)
        texts.push_back(view.name);
    VariantClear(names);
    TextsToVariant(texts, names);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::ShowNamedView(BSTR name, LONG viewId) {
    if (!open_)
        return this->Log("ShowNamedView", E_FAIL, name, viewId);
    std::wstring wanted = InText(name);
    std::array<double, 9> rotation;
    bool found = false;
    for (LONG id = 1; id <= 9 && !wanted.empty(); ++id)
        if (wanted == kStandardViews[id])
            found = StandardRotation(id, &rotation);
    for (const NamedView& view : namedViews_)
        if (!found && view.name == wanted) {
            std::copy_n(view.orientation.begin(), 9, rotation.begin());
            found = true;
        }
    if (!found && wanted.empty())
        found = StandardRotation(viewId, &rotation);
    if (!found)
        return this->Log("ShowNamedView", E_INVALIDARG, name, viewId);
    this->Log("ShowNamedView", S_OK, name, viewId);
    if (activeView_)
        activeView_->SetRotation(rotation);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::SaveNamedView(BSTR name) {
    std::wstring wanted = InText(name);
    if (!open_)
        return this->Log("SaveNamedView", E_FAIL, name);
    if (wanted.empty() || wanted.front() == L'*')
        return this->Log("SaveNamedView", E_INVALIDARG, name);
    NamedView view;
    view.name = wanted;
    if (activeView_) {
        VARIANT orientation;
        VariantInit(&orientation);
        activeView_->get_Orientation(&orientation);
        std::vector<double> values;
        VariantToDoubles(orientation, &values);
        VariantClear(&orientation);
        std::copy_n(values.begin(), std::min<std::size_t>(values.size(), 16), view.orientation.begin());
    } else {
        view.orientation = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    }
    auto found = std::find_if(namedViews_.begin(), namedViews_.end(),
                              [&](const NamedView& existing) { return existing.name == wanted; });
    if (found != namedViews_.end())
        *found = view;
    else
        namedViews_.push_back(view);
    modified_ = true;
    return this->Log("SaveNamedView", S_OK, name);
}

template <class Chain> HRESULT DocumentObject<Chain>::DeleteNamedView(BSTR name) {
    if (!open_)
        return this->Log("DeleteNamedView", E_FAIL, name);
    auto found = std::find_if(namedViews_.begin(), namedViews_.end(),
                              [&](const NamedView& view) { return view.name == InText(name); });
    if (found == namedViews_.end())
        return this->Log("DeleteNamedView", E_INVALIDARG, name);
    namedViews_.erase(found);
    modified_ = true;
    return this->Log("DeleteNamedView", S_OK, name);
}

template <class Chain> HRESULT DocumentObject<Chain>::RedrawDocument() {
    if (!open_)
        return this->Log("RedrawDocument", E_FAIL);
    this->Log("RedrawDocument", S_OK);
    std::vector<kv::ComPtr<ModelView>> views = views_;
    for (const kv::ComPtr<ModelView>& view : views)
        view->Redraw(1);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::RefreshGraphics() {
    return RedrawDocument();
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetLightSource(BSTR name, LONG kind, double diffuse, LONG colour,
                                              double brightness, double directionX, double directionY,
                                              double directionZ, double spot1, double spot2, double spot3,
                                              double spot4, double attenuation1, double attenuation2,
                                              double attenuation3, double specular, double ambient,
                                              double spare, VARIANT_BOOL fixedToModel, VARIANT_BOOL* done) {
    if (done)
        *done = 0;
    const std::wstring light = InText(name);
    if (!open_ || light.empty())
        return this->Log("SetLightSource", E_FAIL, name, kind);
    lights_[light] = {
        double(kind), diffuse,      double(colour), brightness, directionX, directionY,
        directionZ,   spot1,        spot2,          spot3,      spot4,      attenuation1,
        attenuation2, attenuation3, specular,       ambient,    spare,      double(fixedToModel)};
    if (done)
        *done = 1;
    return this->Log("SetLightSource", S_OK, name, kind, diffuse, colour, brightness, directionX, directionY,
                     directionZ, specular, ambient);
}

template <class Chain> Feature* DocumentObject<Chain>::LightFolder() const {
    for (const kv::ComPtr<Feature>& feature : features_)
        if (feature->TypeName() == lights::kFolderType)
            return feature.Get();
    return nullptr;
}

template <class Chain> Feature* DocumentObject<Chain>::MakeLightFolder() {
    if (Feature* folder = LightFolder())
        return folder;
    if (!open_ || kind_ == DocumentKind::Drawing)
        return nullptr;
    // A document that has not kept lights of its own (every file written before they were kept)
    // gets the defaults with the first light call; reading them changes nothing worth saving.
    FeatureData folder = lights::DefaultFolder();
    for (int n = 2; !IsFeatureNameFree(folder.name, nullptr); ++n)
        folder.name = std::wstring(lights::kFolderName) + std::to_wstring(n);
    kv::ComPtr<Feature> object;
    object.Attach(new Feature(this, nullptr, folder));
    features_.push_back(object);
    ++treeEdits_;
    madeLights_ = object.Get();
    return object.Get();
}

template <class Chain> void DocumentObject<Chain>::DropDefaultLights() {
    if (!madeLights_ || !lights::HoldsDefaults(*madeLights_))
        return;
    Feature* folder = std::exchange(madeLights_, nullptr);
    auto inFolder = [folder](const SelectionItem& item) {
        kv::ComPtr<IFeature> selected;
        if (!item.object || item.object->QueryInterface(
                                IID_IFeature, reinterpret_cast<void**>(selected.GetAddressOf())) != S_OK)
            return false;
        const auto& lights = folder->Children();
        return std::any_of(lights.begin(), lights.end(), [&](const kv::ComPtr<Feature>& light) {
            return dynamic_cast<Feature*>(selected.Get()) == light.Get();
        });
    };
    std::erase_if(selection_, inFolder);
    std::erase_if(features_,
                  [folder](const kv::ComPtr<Feature>& feature) { return feature.Get() == folder; });
}

template <class Chain> Feature* DocumentObject<Chain>::FindLight(const std::wstring& name) {
    if (Feature* folder = MakeLightFolder())
        for (const kv::ComPtr<Feature>& light : folder->Children())
            if (light->Name() == name && lights::IsLightType(light->TypeName()))
                return light.Get();
    return nullptr;
}

template <class Chain> std::vector<kv::gl::Light> DocumentObject<Chain>::ViewLights() const {
    return lights::ViewLights(LightFolder());
}

template <class Chain> HRESULT DocumentObject<Chain>::GetLightCount(LONG* count) {
    if (!count)
        return E_POINTER;
    Feature* folder = MakeLightFolder();
    *count = folder ? LONG(folder->Children().size()) : 0;
    return this->Log("GetLightCount", S_OK, *count);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetLightName(LONG index, BSTR* name) {
    if (!name)
        return E_POINTER;
    *name = nullptr;
    Feature* folder = MakeLightFolder();
    if (!folder || index < 0 || index >= LONG(folder->Children().size()))
        return this->Log("GetLightName", E_INVALIDARG, index);
    *name = SysAllocString(folder->Children()[std::size_t(index)]->Name().c_str());
    return this->Log("GetLightName", S_OK, index);
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetLightProperties(BSTR name, double* ambient, double* diffuse,
                                                  double* specular, LONG* colour, SHORT* enabled,
                                                  SHORT* fixed, double* directionX, double* directionY,
                                                  double* directionZ, VARIANT_BOOL* ok) {
    if (!ambient || !diffuse || !specular || !colour || !enabled || !fixed || !directionX || !directionY ||
        !directionZ || !ok)
        return E_POINTER;
    *ok = 0;
    Feature* light = open_ ? FindLight(InText(name)) : nullptr;
    if (!light || lights::IsAmbient(*light))
        return this->Log("GetLightProperties", S_OK, name, LONG(0));
    const std::vector<double> v = lights::Properties(*light);
    *ambient = v[0];
    *diffuse = v[1];
    *specular = v[2];
    *colour = LONG(v[3]);
    *enabled = SHORT(v[4]);
    *fixed = SHORT(v[5]);
    *directionX = v[6];
    *directionY = v[7];
    *directionZ = v[8];
    *ok = 1;
    return this->Log("GetLightProperties", S_OK, name, LONG(1));
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetLightProperties(BSTR name, double ambient, double diffuse, double specular,
                                                  LONG colour, SHORT enabled, SHORT fixed, double directionX,
                                                  double directionY, double directionZ, VARIANT_BOOL* ok) {
    if (ok)
        *ok = 0;
    Feature* light = open_ ? FindLight(InText(name)) : nullptr;
    const std::vector<double> values{ambient,       diffuse,    specular,   double(colour), double(enabled),
                                     double(fixed), directionX, directionY, directionZ};
    const bool finite = std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    if (!light || lights::IsAmbient(*light) || !finite)
        return this->Log("SetLightProperties", S_OK, name, LONG(0));
    lights::SetProperties(*light, values);
    modified_ = true;
    DropDefaultLights();
    if (ok)
        *ok = 1;
    this->Log("SetLightProperties", S_OK, name, ambient, diffuse, specular, colour, LONG(enabled),
              LONG(fixed), directionX, directionY, directionZ);
    RedrawDocument();
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::GetAmbientLight(double* intensity, double* second, double* third, LONG* colour,
                                               SHORT* first, SHORT* last) {
    if (!intensity || !second || !third || !colour || !first || !last)
        return E_POINTER;
    Feature* folder = MakeLightFolder();
    if (folder)
        for (const kv::ComPtr<Feature>& light : folder->Children())
            if (lights::IsAmbient(*light)) {
                const std::vector<double> v = lights::Properties(*light);
                *intensity = v[0];
                *second = v[1];
                *third = v[2];
                *colour = LONG(v[3]);
                *first = SHORT(v[4]);
                *last = SHORT(v[5]);
                return this->Log("GetAmbientLight", S_OK, *intensity);
            }
    return this->Log("GetAmbientLight", S_FALSE);
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetAmbientLight(double intensity, double second, double third, LONG colour,
                                               SHORT first, SHORT last, VARIANT_BOOL* ok) {
    if (ok)
        *ok = 0;
    Feature* folder = MakeLightFolder();
    const bool finite = std::isfinite(intensity) && std::isfinite(second) && std::isfinite(third);
    if (folder && finite)
        for (const kv::ComPtr<Feature>& light : folder->Children())
            if (lights::IsAmbient(*light)) {
                lights::SetProperties(
                    *light, {intensity, second, third, double(colour), double(first), double(last)});
                modified_ = true;
                DropDefaultLights();
                if (ok)
                    *ok = 1;
                this->Log("SetAmbientLight", S_OK, intensity, second, third, colour, LONG(first), LONG(last));
                RedrawDocument();
                return S_OK;
            }
    return this->Log("SetAmbientLight", S_OK, intensity);
}

template <class Chain> HRESULT DocumentObject<Chain>::IsLightHidden(BSTR name, VARIANT_BOOL* hidden) {
    if (!hidden)
        return E_POINTER;
    Feature* light = open_ ? FindLight(InText(name)) : nullptr;
    *hidden = light && lights::IsHidden(*light) ? 1 : 0;
    return this->Log("IsLightHidden", S_OK, name, LONG(*hidden));
}

template <class Chain> bool DocumentObject<Chain>::SwitchSelectedLights(bool hidden) {
    bool switched = false;
    for (const SelectionItem& item : selection_) {
        kv::ComPtr<IFeature> selected;
        if (!item.object || item.object->QueryInterface(
                                IID_IFeature, reinterpret_cast<void**>(selected.GetAddressOf())) != S_OK)
            continue;
        auto* feature = dynamic_cast<Feature*>(selected.Get());
        if (!feature || FindLight(feature->Name()) != feature)
            continue;
        lights::SetHidden(*feature, hidden);
        switched = true;
    }
    if (switched) {
        modified_ = true;
        DropDefaultLights();
    }
    return switched;
}

template <class Chain> HRESULT DocumentObject<Chain>::HideSelectedLight(VARIANT_BOOL* done) {
    const bool switched = open_ && SwitchSelectedLights(true);
    if (done)
        *done = switched ? 1 : 0;
    this->Log("HideSelectedLight", S_OK, LONG(switched));
    if (switched)
        RedrawDocument();
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::ShowSelectedLight(VARIANT_BOOL* done) {
    const bool switched = open_ && SwitchSelectedLights(false);
    if (done)
        *done = switched ? 1 : 0;
    this->Log("ShowSelectedLight", S_OK, LONG(switched));
    if (switched)
        RedrawDocument();
    return S_OK;
}

template <class Chain>
std::vector<double> DocumentObject<Chain>::LightValues(const std::wstring& name) const {
    auto found = lights_.find(name);
    return found == lights_.end() ? std::vector<double>() : found->second;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetMaterialPropertyValues(VARIANT* values) {
    if (!values)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    VariantClear(values);
    DoublesToVariant(std::vector<double>(appearance_.begin(), appearance_.end()), values);
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) {
    if (!open_)
        return this->Log("SetMaterialPropertyValues", E_FAIL);
    std::vector<double> given;
    if (!VariantToDoubles(values, &given) || given.size() != 9 ||
        !std::all_of(given.begin(), given.end(),
                     [](double v) { return std::isfinite(v) && v >= 0 && v <= 1; }))
        return this->Log("SetMaterialPropertyValues", E_INVALIDARG);
    std::copy(given.begin(), given.end(), appearance_.begin());
    ownAppearance_ = true;
    modified_ = true;
    if (done)
        *done = 1;
    RedrawDocument();
    return this->Log("SetMaterialPropertyValues", S_OK);
}

template <class Chain> HRESULT DocumentObject<Chain>::get_EnableGraphicsUpdate(VARIANT_BOOL* enabled) {
    if (!enabled)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *enabled = graphicsUpdate_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::put_EnableGraphicsUpdate(VARIANT_BOOL enabled) {
    if (open_)
        graphicsUpdate_ = enabled != 0;
    return this->Log("put_EnableGraphicsUpdate", open_ ? S_OK : E_FAIL, LONG(enabled));
}

} // namespace kv::host
