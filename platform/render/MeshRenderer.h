#pragma once
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/RenderRegistry.h"

namespace platform {

// Draws a mesh with a material at its object's transform. Renderers that share
// a mesh and a material are drawn together in one instanced draw call.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : _mesh(std::move(mesh)), _material(std::move(material)) {}
    MeshRenderer(BuiltinMesh mesh, MaterialPtr material)
        : _mesh(MeshFactory::Get(mesh)), _material(std::move(material)) {}
    ~MeshRenderer() override { RenderRegistry<MeshRenderer>::Remove(this); }

    const MeshPtr& GetMesh() const { return _mesh; }
    void SetMesh(MeshPtr mesh) {
        _mesh = std::move(mesh);
        RenderRegistry<MeshRenderer>::Touch(this);
    }
    void SetMesh(BuiltinMesh mesh) { SetMesh(MeshFactory::Get(mesh)); }

    const MaterialPtr& GetSharedMaterial() const { return _material; }
    void SetSharedMaterial(MaterialPtr m) {
        _material = std::move(m);
        _ownsInstance = false;
        RenderRegistry<MeshRenderer>::Touch(this);
    }
    // This renderer's own material: copied from the shared one on first use,
    // so changing it touches no other renderer.
    Material& GetMaterial();

    // An extra local offset of the mesh from the object (for meshes that are
    // not centred the way the object wants them).
    const glm::mat4& GetMeshOffset() const { return _meshOffset; }
    void SetMeshOffset(const glm::mat4& offset) {
        _meshOffset = offset;
        RenderRegistry<MeshRenderer>::Touch(this);
    }

    void OnEnable() override { RenderRegistry<MeshRenderer>::Add(this); }
    void OnDisable() override { RenderRegistry<MeshRenderer>::Remove(this); }

private:
    friend class RenderRegistry<MeshRenderer>;
    int _registryIndex = -1;
    glm::mat4 _meshOffset{1.0f};
    MeshPtr _mesh;
    MaterialPtr _material;
    bool _ownsInstance = false;
};

}  // namespace platform
