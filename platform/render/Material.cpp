#include "platform/render/Material.h"

namespace platform {

float Material::GetFloat(const std::string& property) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? 0.0f : it->second;
}

std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    if (_name.find(" (Instance)") == std::string::npos) m->_name = _name + " (Instance)";
    return m;
}

}  // namespace platform
