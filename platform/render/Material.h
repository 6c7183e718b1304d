#pragma once
#include "platform/core/Color.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace platform {

// Surface settings shared by every renderer that uses the material: colour,
// an optional texture, the shading, and named float properties that special
// shaders read (the ring shader reads "_Arc2"). Renderers batch by material
// identity, so sharing one material keeps draw calls down; a renderer's
// GetMaterial() makes it an instance of its own on first use.
class Material {
public:
    explicit Material(std::string name = "Material", Color color = Color::White())
        : _name(std::move(name)), _color(color) {}

    static std::shared_ptr<Material> Create(std::string name, Color color,
                                            MeshShading shading = MeshShading::Lit) {
        auto m = std::make_shared<Material>(std::move(name), color);
        m->SetShading(shading);
        return m;
    }

    const std::string& GetName() const { return _name; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    const TexturePtr& GetMainTexture() const { return _texture; }
    void SetMainTexture(TexturePtr t) { _texture = std::move(t); }
    MeshShading GetShading() const { return _shading; }
    void SetShading(MeshShading s) { _shading = s; }

    void SetFloat(const std::string& property, float value) { _floats[property] = value; }
    float GetFloat(const std::string& property) const;
    bool HasFloat(const std::string& property) const { return _floats.count(property) != 0; }
    // Properties by number, as engines hand them out: the same name always
    // gets the same id for the run.
    static int PropertyToId(const std::string& property);
    static const std::string& PropertyName(int id);
    void SetFloat(int id, float value) { SetFloat(PropertyName(id), value); }
    float GetFloat(int id) const { return GetFloat(PropertyName(id)); }

    // A copy with its own identity, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    // A renderer's own material, copy-on-write: made (named `name`) when there is
    // none, cloned from the shared one on first use, then kept. `owned` says
    // whether `material` is already the renderer's own.
    static Material& OwnInstance(std::shared_ptr<Material>& material, bool& owned, const char* name);

private:
    std::string _name;
    Color _color;
    TexturePtr _texture;
    MeshShading _shading = MeshShading::Lit;
    std::map<std::string, float> _floats;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
