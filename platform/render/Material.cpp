/*
 * Maps property names to ids through one list shared by all materials, and gives renderers private
 * copies on demand. Ids are indexes into that list, so entries are only ever appended.
 */
#include "platform/render/Material.h"

#include <vector>

namespace platform {

namespace {
std::vector<std::string>& PropertyNames() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

int Material::PropertyToId(const std::string& property) {
    auto& names = PropertyNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == property) return static_cast<int>(i);
    names.push_back(property);
    return static_cast<int>(names.size() - 1);
}

const std::string& Material::PropertyName(int id) {
    static const std::string none;
    const auto& names = PropertyNames();
    // The reference lasts only until PropertyToId adds a name, which may move the strings.
    return id >= 0 && static_cast<std::size_t>(id) < names.size() ? names[static_cast<std::size_t>(id)] : none;
}

float Material::GetFloat(const std::string& property) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // Cloning a clone keeps its name, so the suffix doesn't pile up.
    if (_name.find(" (Instance)") == std::string::npos) m->_name = _name + " (Instance)";
    return m;
}

Material& Material::OwnInstance(std::shared_ptr<Material>& material, bool& owned, const char* name) {
    if (!material) {
        material = std::make_shared<Material>(name);
        owned = true;
    } else if (!owned) {
        // Other users keep the shared material; only this pointer moves to the clone.
        material = material->Clone();
        owned = true;
    }
    return *material;
}

}  // namespace platform
