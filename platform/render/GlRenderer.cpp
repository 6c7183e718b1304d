/*
 * Turns a finished RenderFrame into OpenGL draw calls and can read the picture back. Init compiles
 * the shader programs and makes the shared buffers, so it has to succeed, with a GL context
 * current, before Draw is called. Draw then goes from solid to see-through: sky, opaque meshes,
 * pits, ground, shadows, translucent meshes, billboards and world quads, with the UI last at full
 * resolution. Meshes and textures are uploaded when a draw first needs them and kept in Impl by
 * id, so a later frame sends only its instances and quads. The passes share GL state such as depth
 * writes, blending, culling and the current program, so moving one means checking what the passes
 * before it leave set.
 */
#include "platform/render/GlRenderer.h"

#include "platform/render/MeshFactory.h"

#include "platform/render/Gl.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_map>

namespace platform {
namespace {

// GroundFsBody and ShadowFs spell this number out as the size of their uHoles and uRims arrays,
// and SetHoles fills that many entries. Change all of them together.
constexpr int MaxOpenings = 16;

// The attribute locations are a contract with Impl::Upload: 0 to 2 come from the vertex, 3 to 7
// from the instance. A mat4 takes four locations, so iModel fills 3 to 6 and the colour has to
// start at 7. The normal leaves here unnormalised; with a scale of 2 along x, (1, 1, 0) becomes
// (0.5, 1, 0), and the fragment shader restores its length.
const char* MeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal; out vec3 vWorld; out vec2 vUv; out vec4 vColor;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // The inverse transpose of a rotation-and-scale matrix is the matrix over
    // its squared column lengths: far cheaper than inverse() per vertex.
    mat3 m = mat3(iModel);
    vNormal = m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])));
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProj * w;
})";

// Shared lighting: wrapped sun, hemisphere ambient, a soft rim and a small
// highlight, then fog into the horizon colour. Tuned for a bright toy look.
const char* LightingGlsl = R"(
uniform vec3 uLightDir; uniform vec3 uSun; uniform vec3 uSky; uniform vec3 uGroundAmb; uniform float uAmbient;
uniform vec3 uCameraPos; uniform vec3 uFogColor; uniform vec2 uFog;
vec3 Shade(vec3 albedo, vec3 n, vec3 world, float specular) {
    vec3 L = -normalize(uLightDir);
    float wrap = clamp((dot(n, L) + 0.3) / 1.3, 0.0, 1.0);
    vec3 amb = mix(uGroundAmb, uSky, n.y * 0.5 + 0.5) * uAmbient;
    vec3 V = normalize(uCameraPos - world);
    float rim = pow(1.0 - max(dot(n, V), 0.0), 3.0) * 0.22;
    vec3 H = normalize(L + V);
    float highlight = pow(max(dot(n, H), 0.0), 40.0) * specular;
    return albedo * (amb + uSun * wrap * 0.62) + vec3(highlight) + rim * uSky;
}
vec3 Fog(vec3 c, vec3 world) {
    float f = clamp((length(world - uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    return mix(c, uFogColor, f);
}
)";

// Init puts LightingGlsl in front of this text, which is where Shade and Fog come from. Modes 1
// and 2 return early, so they get neither light nor fog. In the pit the glow follows the cube of
// the height: halfway up, t = 0.5 gives only 0.125 of the way from the dark colour to the lip
// colour.
const char* MeshFsBody = R"(
in vec3 vNormal; in vec3 vWorld; in vec2 vUv; in vec4 vColor;
uniform int uMode; uniform sampler2D uTex; uniform bool uHasTex;
out vec4 fragColor;
void main() {
    vec4 albedo = vColor;
    if (uHasTex) albedo *= texture(uTex, vUv);
    if (uMode == 2) {
        // The pit below an opening: dark at the floor, a faint purple glow at the lip.
        float t = clamp(vUv.y, 0.0, 1.0);
        fragColor = vec4(mix(vec3(0.015, 0.01, 0.035), vec3(0.16, 0.11, 0.26), t * t * t), 1.0);
        return;
    }
    if (uMode == 1) { fragColor = albedo; return; }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    fragColor = vec4(Fog(Shade(albedo.rgb, n, vWorld, 0.18), vWorld), albedo.a);
})";

const char* GroundVs = R"(layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj; uniform mat4 uModel;
out vec3 vWorld;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    gl_Position = uViewProj * w;
})";

// For each fragment this finds the signed distance to the nearest opening's edge, negative inside.
// Coverage is 0.5 on the edge and reaches 0 half a pixel inside, where the fragment is dropped.
// With no openings the distance stays at 1e9 and coverage is 1. The darkened lip is 0.12 of the
// radius wide but at least 0.08: a radius of 0.5 gives 0.08, not 0.06. Where rims overlap, the one
// with the strongest alpha wins. GLSL's mod of a negative number is positive, so the checker runs
// on unbroken through the origin.
const char* GroundFsBody = R"(
in vec3 vWorld;
uniform vec4 uHoles[16]; uniform vec4 uRims[16]; uniform int uHoleCount;
uniform vec4 uColor; uniform vec4 uLineColor; uniform float uTile;
out vec4 fragColor;
void main() {
    float lip = 0.0;
    float edge = 1e9;
    vec4 rim = vec4(0.0);
    for (int i = 0; i < uHoleCount; ++i) {
        float r = uHoles[i].z;
        float d = length(vWorld.xz - uHoles[i].xy) - r;
        edge = min(edge, d);
        lip = max(lip, 1.0 - smoothstep(0.0, max(0.12 * r, 0.08), d));
        float band = uHoles[i].w;
        if (band > 0.0) {
            float aa = max(fwidth(d), 1e-4);
            float inBand = clamp((band - d) / aa + 0.5, 0.0, 1.0);
            if (inBand * uRims[i].a > rim.a) rim = vec4(uRims[i].rgb, inBand * uRims[i].a);
        }
    }
    // Cut the openings; alpha-to-coverage smooths the edge where MSAA is on.
    float aa = max(fwidth(edge), 1e-4);
    float coverage = clamp(edge / aa + 0.5, 0.0, 1.0);
    if (coverage <= 0.0) discard;
    vec2 cell = floor(vWorld.xz / uTile);
    float checker = mod(cell.x + cell.y, 2.0);
    vec3 albedo = mix(uColor.rgb, uLineColor.rgb, checker * uLineColor.a);
    vec3 c = Shade(albedo, vec3(0.0, 1.0, 0.0), vWorld, 0.0);
    c *= 1.0 - 0.45 * lip;
    c = mix(c, rim.rgb * (0.75 + 0.25 * smoothstep(0.0, 1.0, edge)), rim.a);
    fragColor = vec4(Fog(c, vWorld), coverage);
})";

const char* ShadowVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iPosRadius;
layout(location = 4) in float iAlpha;
uniform mat4 uViewProj;
out vec2 vLocal; out vec3 vWorld; out float vAlpha;
void main() {
    vec3 w = iPosRadius.xyz + vec3(aPos.x * 2.0 * iPosRadius.w, 0.015, aPos.z * 2.0 * iPosRadius.w);
    vLocal = aPos.xz * 2.0;
    vWorld = w;
    vAlpha = iAlpha;
    gl_Position = uViewProj * vec4(w, 1.0);
})";

// The disc lies just above the ground plane, so the depth test would not hide the part hanging
// over an opening; the loop drops those fragments instead. Alpha is full out to 0.35 of the radius
// and fades to nothing at the rim.
const char* ShadowFs = R"(in vec2 vLocal; in vec3 vWorld; in float vAlpha;
uniform vec4 uHoles[16]; uniform int uHoleCount;
out vec4 fragColor;
void main() {
    for (int i = 0; i < uHoleCount; ++i)
        if (length(vWorld.xz - uHoles[i].xy) < uHoles[i].z) discard;
    float d = length(vLocal);
    float a = vAlpha * (1.0 - smoothstep(0.35, 1.0, d));
    if (a <= 0.0) discard;
    fragColor = vec4(0.12, 0.08, 0.22, a);
})";

// There are no per-vertex attributes: the corner comes from gl_VertexID, with 0 to 3 giving
// (-1,-1), (1,-1), (-1,1) and (1,1), the order a triangle strip needs. The factor 0.5 makes
// iPosSize.w the full edge length, so a size of 2 reaches 1 unit to each side. The rotation is in
// radians, in the plane of the screen.
const char* BillboardVs = R"(layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec2 iRotShape;
uniform mat4 uViewProj; uniform vec3 uRight; uniform vec3 uUp;
out vec2 vLocal; out vec4 vColor; flat out float vShape;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    float c = cos(iRotShape.x), s = sin(iRotShape.x);
    vec2 r = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y) * 0.5 * iPosSize.w;
    vec3 w = iPosSize.xyz + uRight * r.x + uUp * r.y;
    vLocal = corner;
    vColor = iColor;
    vShape = iRotShape.y;
    gl_Position = uViewProj * vec4(w, 1.0);
})";

// Shape 0 is a soft disc, 1 a plain square and 2 a four-pointed sparkle. The sparkle penalises
// distance from the axes far more than distance along them: at (1, 0) alpha is still about 0.1,
// while at (0.2, 0.2) it is already 0.
const char* BillboardFs = R"(in vec2 vLocal; in vec4 vColor; flat in float vShape;
out vec4 fragColor;
void main() {
    float a = 1.0;
    if (vShape < 0.5) a = 1.0 - smoothstep(0.55, 1.0, length(vLocal));
    else if (vShape > 1.5) {
        vec2 q = abs(vLocal);
        a = 1.0 - smoothstep(0.0, 0.25, min(q.x, q.y) * 2.0 + max(q.x, q.y) * 0.35 - 0.15);
    }
    a *= vColor.a;
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, a);
})";

const char* QuadVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform mat4 uViewProj;
out vec2 vUv; out vec4 vColor; out vec4 vParams;
void main() {
    vUv = aUv; vColor = aColor; vParams = aParams;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// vParams.x picks the mode, and the other three mean something different in each; mode 0 is the
// plain colour. In mode 3 vUv is the offset from the box's centre in the units of the half size
// yz, and the corner radius is clamped: half size 50 by 20 with radius 30 uses 20. In mode 4 vUv
// is in outer radii and the angle runs from +y towards +x; z is the unfilled part in degrees, so z
// = 90 fills up to 270 and draws the last quarter at alpha w. The small 0.0001 makes z = 360 leave
// nothing filled.
const char* QuadFs = R"(in vec2 vUv; in vec4 vColor; in vec4 vParams;
uniform sampler2D uTex; uniform sampler2D uFont;
out vec4 fragColor;
float SdRoundBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    int mode = int(vParams.x + 0.5);
    vec4 c = vColor;
    if (mode == 1) c *= texture(uTex, vUv);
    else if (mode == 2) {
        // A glyph's distance field cut at vParams.y (0.5 the ink's edge, lower
        // an outline), antialiased over one screen pixel at any scale.
        float d = texture(uFont, vUv).r;
        float edge = vParams.y > 0.0 ? vParams.y : 0.5;
        c.a *= clamp((d - edge) / max(fwidth(d), 1e-4) + 0.5, 0.0, 1.0);
    }
    else if (mode == 3) {
        float d = SdRoundBox(vUv, vParams.yz, min(vParams.w, min(vParams.y, vParams.z)));
        c.a *= clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
    } else if (mode == 4) {
        float r = length(vUv);
        float inner = vParams.y;
        float aa = max(fwidth(r), 1e-4);
        float band = clamp((1.0 - r) / aa + 0.5, 0.0, 1.0) * clamp((r - inner) / aa + 0.5, 0.0, 1.0);
        float ang = degrees(atan(vUv.x, vUv.y));
        if (ang < 0.0) ang += 360.0;
        float filled = step(ang, 360.0 - vParams.z - 0.0001);
        c.a *= band * mix(vParams.w, 1.0, filled);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
})";

// One triangle covers the screen without a vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1) and
// (-1,3), and clipping trims the rest. vT therefore runs from 0 at the bottom edge to 1 at the
// top.
const char* SkyVs = R"(out float vT;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vT = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
})";

const char* SkyFs = R"(in float vT;
uniform vec3 uTop; uniform vec3 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vT)), 1.0); })";

// The 3D scene drawn at a render scale, stretched over the whole screen.
const char* StretchVs = R"(out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
})";

// Alpha is forced to 1 because the scene image's own alpha may hold what blending or the ground's
// coverage left there.
const char* StretchFs = R"(in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); })";

// Returns 0 on failure, with the driver's log, cut to the buffer's 2048 bytes, in `error`. On
// success the caller owns the shader, and `error` is left as it was.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    // Shaders are written in the common subset of GLSL 3.30 and GLSL ES 3.00;
    // the version line is this target's.
    const char* parts[2] = {gl::ShaderHeader, src.c_str()};
    // GL joins the two strings in order. The version line has to come before any other code, which
    // is why the header is the first part; the null lengths mean both strings end at their zero
    // byte.
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two sources, or returns 0 with the reason in `error`. The fragment shader
// is not compiled when the vertex shader fails, so `error` keeps the first message.
GLuint Link(const std::string& vs, const std::string& fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, error) : 0;
    if (!v || !f) return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // While a shader is attached, deleting it only marks it, so the link result stays valid and GL
    // frees the shader when the program is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The GL objects of one uploaded mesh. The vertex and index buffers are written once; `instances`
// is refilled before each draw that uses the mesh.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    GLsizei indexCount = 0;
};

// `version` is the Texture version last uploaded. Bind compares it with the texture's current one
// to decide whether the pixels must be sent again.
struct GlTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
};

}  // namespace

// Owns the GL objects the renderer makes. They belong to the context that was current when they
// were created, so that context has to be current again when this is destroyed.
struct GlRenderer::Impl {
    GLuint meshProgram = 0, groundProgram = 0, shadowProgram = 0, billboardProgram = 0, quadProgram = 0,
           skyProgram = 0, stretchProgram = 0;
    // Core profile GL refuses to draw without a vertex array bound, even when the shader reads no
    // attributes. The sky and stretch triangles bind this one.
    GLuint emptyVao = 0;
    // The offscreen image the 3D scene is drawn into below full resolution.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    glm::ivec2 sceneSize{0};
    GLuint billboardVao = 0, billboardVbo = 0;
    GLuint quadVao = 0, quadVbo = 0;
    // Stands in for a missing texture: a sampler still needs something bound, and multiplying by
    // white leaves a colour unchanged.
    GLuint whiteTexture = 0;
    // The ground and the blob shadows draw the same flat quad with their own layouts.
    GLuint groundVao = 0, shadowVao = 0, quadMeshVbo = 0, quadMeshIbo = 0, shadowInstances = 0;
    GLsizei groundIndexCount = 0;
    // Keyed by id, not address: a freed mesh's address may come back as another mesh.
    std::unordered_map<std::uint64_t, GlMesh> meshes;
    std::unordered_map<std::uint64_t, GlTexture> textures;
    bool msaa = false;

    // GL's delete calls ignore the name 0, so this also works for a renderer whose Init stopped
    // halfway and left some names unset.
    ~Impl() {
        for (auto& [m, g] : meshes) {
            glDeleteVertexArrays(1, &g.vao);
            GLuint bufs[] = {g.vbo, g.ibo, g.instances};
            glDeleteBuffers(3, bufs);
        }
        for (auto& [t, g] : textures) glDeleteTextures(1, &g.id);
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) glDeleteTextures(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        if (stretchProgram) glDeleteProgram(stretchProgram);
        GLuint progs[] = {meshProgram, groundProgram, shadowProgram, billboardProgram, quadProgram, skyProgram};
        for (GLuint p : progs)
            if (p) glDeleteProgram(p);
        GLuint vaos[] = {emptyVao, billboardVao, quadVao, groundVao, shadowVao};
        glDeleteVertexArrays(5, vaos);
        GLuint bufs[] = {billboardVbo, quadVbo, quadMeshVbo, quadMeshIbo, shadowInstances};
        glDeleteBuffers(5, bufs);
        glDeleteTextures(1, &whiteTexture);
    }

    // A colour texture and a depth buffer of `size`, made or remade when the
    // size changes; false when the driver refuses the framebuffer.
    bool EnsureScene(glm::ivec2 size) {
        if (sceneFbo && size == sceneSize) return true;
        if (!sceneFbo) {
            glGenFramebuffers(1, &sceneFbo);
            glGenTextures(1, &sceneColor);
            glGenRenderbuffers(1, &sceneDepth);
        }
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        // Some drivers refuse a combination of formats or sizes. The false result then makes Draw
        // render straight to the screen at full size, and because sceneFbo is reset to 0 the next
        // scaled frame tries again.
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        sceneSize = ok ? size : glm::ivec2(0);
        if (!ok) {
            glDeleteFramebuffers(1, &sceneFbo);
            sceneFbo = 0;
        }
        return ok;
    }

    // Returns the GL copy of a mesh, making it on first use. The lookup goes by id alone, so
    // vertices changed under the same id after that would not reach the GPU. The returned
    // reference survives later uploads, as an unordered_map does not move its elements when it
    // grows.
    GlMesh& Upload(const Mesh& mesh) {
        auto it = meshes.find(mesh.GetId());
        if (it != meshes.end()) return it->second;
        GlMesh g;
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                     mesh.Vertices().data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glGenBuffers(1, &g.ibo);
        // The index buffer binding is stored in the vertex array, so it has to be made while g.vao
        // is bound. That is why drawBatch only needs to bind the vertex array to find the indices.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                     mesh.Indices().data(), GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(mesh.Indices().size());
        // Per-instance data: a model matrix (4 attribute slots) and a colour.
        glGenBuffers(1, &g.instances);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        // Each pass sets up one column of the matrix: c = 2 is attribute 5, read 32 bytes into
        // `model`. A divisor of 1 moves the attribute on once per instance instead of once per
        // vertex.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(static_cast<GLuint>(3 + c));
            glVertexAttribPointer(static_cast<GLuint>(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(offsetof(MeshInstance, model) + sizeof(glm::vec4) * static_cast<size_t>(c)));
            glVertexAttribDivisor(static_cast<GLuint>(3 + c), 1);
        }
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(offsetof(MeshInstance, color)));
        glVertexAttribDivisor(7, 1);
        glBindVertexArray(0);
        return meshes.emplace(mesh.GetId(), g).first->second;
    }

    // Binds a texture to a unit, uploading it first if its version has changed. The unit stays
    // active afterwards, so later texture calls act on it.
    GLuint Bind(const Texture* tex, GLenum unit) {
        glActiveTexture(unit);
        if (!tex) {
            glBindTexture(GL_TEXTURE_2D, whiteTexture);
            return whiteTexture;
        }
        // A texture seen for the first time gets an entry with id 0 and version 0. The pixels are
        // sent only when the versions differ, so a texture has to report a version other than 0 to
        // be uploaded at all.
        GlTexture& g = textures[tex->GetId()];
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        if (g.version != tex->GetVersion()) {
            // Rows are stored top first; GL wants the bottom row first.
            const int ch = tex->Channels();
            const size_t row = static_cast<size_t>(tex->Width()) * static_cast<size_t>(ch);
            std::vector<std::uint8_t> flipped(tex->Pixels().size());
            // Copies row by row in reverse: with a height of 4, row 0 of the copy is row 3 of the
            // source.
            for (int y = 0; y < tex->Height(); ++y)
                std::memcpy(&flipped[static_cast<size_t>(y) * row],
                            &tex->Pixels()[static_cast<size_t>(tex->Height() - 1 - y) * row], row);
            // GL expects each row to start on a multiple of 4 bytes by default. A one-channel
            // image 5 pixels wide has rows of 5 bytes, which would then be read as 8 and come out
            // skewed.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const GLenum fmt = ch == 4 ? GL_RGBA : GL_RED;
            glTexImage2D(GL_TEXTURE_2D, 0, ch == 4 ? GL_RGBA8 : GL_R8, tex->Width(), tex->Height(), 0, fmt,
                         GL_UNSIGNED_BYTE, flipped.data());
            const GLint filter = tex->IsFilterPoint() ? GL_NEAREST : GL_LINEAR;
            // GL's default minifying filter wants mipmaps, and none are made here, so the filter
            // has to be set for the texture to be usable. Filter and wrapping are set only along
            // with an upload, so a changed filter takes effect at the next version.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            g.version = tex->GetVersion();
        }
        return g.id;
    }
};

GlRenderer::GlRenderer() : _impl(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

// Needs a current GL context. Returns false at the first program that fails, with its log in
// _error; Draw must not be called then.
bool GlRenderer::Init() {
    Impl& d = *_impl;
    const std::string lit = LightingGlsl;
    // Each program is linked only if the one before it succeeded. A failure therefore passes down
    // the chain as 0, the single test of skyProgram covers all six, and _error holds the first
    // cause.
    d.meshProgram = Link(MeshVs, lit + MeshFsBody, _error);
    d.groundProgram = d.meshProgram ? Link(GroundVs, lit + GroundFsBody, _error) : 0;
    d.shadowProgram = d.groundProgram ? Link(ShadowVs, ShadowFs, _error) : 0;
    d.billboardProgram = d.shadowProgram ? Link(BillboardVs, BillboardFs, _error) : 0;
    d.quadProgram = d.billboardProgram ? Link(QuadVs, QuadFs, _error) : 0;
    d.skyProgram = d.quadProgram ? Link(SkyVs, SkyFs, _error) : 0;
    if (!d.skyProgram) return false;
    d.stretchProgram = Link(StretchVs, StretchFs, _error);
    if (!d.stretchProgram) return false;

    glGenVertexArrays(1, &d.emptyVao);

    glGenVertexArrays(1, &d.billboardVao);
    glBindVertexArray(d.billboardVao);
    glGenBuffers(1, &d.billboardVbo);
    glBindBuffer(GL_ARRAY_BUFFER, d.billboardVbo);
    glEnableVertexAttribArray(0);
    // Reads four floats from `position` on: the shader takes the first three as the centre and the
    // fourth as the size, so the size has to follow the position directly in BillboardInstance. In
    // the same way, attribute 2 reads the rotation and the shape after it as one pair.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance), reinterpret_cast<void*>(offsetof(BillboardInstance, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance), reinterpret_cast<void*>(offsetof(BillboardInstance, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance), reinterpret_cast<void*>(offsetof(BillboardInstance, rotation)));
    for (GLuint a = 0; a < 3; ++a) glVertexAttribDivisor(a, 1);

    glGenVertexArrays(1, &d.quadVao);
    glBindVertexArray(d.quadVao);
    glGenBuffers(1, &d.quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, d.quadVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, params)));
    glBindVertexArray(0);

    {
        const Mesh& quad = *MeshFactory::Get(BuiltinMesh::GroundQuad);
        glGenBuffers(1, &d.quadMeshVbo);
        glBindBuffer(GL_ARRAY_BUFFER, d.quadMeshVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.Vertices().size() * sizeof(MeshVertex)),
                     quad.Vertices().data(), GL_STATIC_DRAW);
        glGenBuffers(1, &d.quadMeshIbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.quadMeshIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.Indices().size() * sizeof(std::uint32_t)),
                     quad.Indices().data(), GL_STATIC_DRAW);
        d.groundIndexCount = static_cast<GLsizei>(quad.Indices().size());
        glGenBuffers(1, &d.shadowInstances);
        // The order of this list matters: shadowVao comes last and is still bound after the loop,
        // so the instance attributes set up below go to it and not to the ground's vertex array.
        for (GLuint* vao : {&d.groundVao, &d.shadowVao}) {
            glGenVertexArrays(1, vao);
            glBindVertexArray(*vao);
            glBindBuffer(GL_ARRAY_BUFFER, d.quadMeshVbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.quadMeshIbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        }
        glBindBuffer(GL_ARRAY_BUFFER, d.shadowInstances);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(BlobShadowInstance), nullptr);
        glVertexAttribDivisor(3, 1);
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(BlobShadowInstance),
                              reinterpret_cast<void*>(offsetof(BlobShadowInstance, alpha)));
        glVertexAttribDivisor(4, 1);
        glBindVertexArray(0);
    }

    glGenTextures(1, &d.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, d.whiteTexture);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Asks the framebuffer bound during Init. Draw turns on alpha-to-coverage for the ground only
    // when there is more than one sample to spread the coverage over.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    d.msaa = samples > 1;
    return true;
}

namespace {
// `p` must be the program in use, since glUniform calls write to the current one. Fog takes the
// horizon colour, which is also the bottom of the sky gradient, so far ground melts into the sky.
void SetLighting(GLuint p, const RenderFrame& f) {
    glUniform3fv(glGetUniformLocation(p, "uLightDir"), 1, glm::value_ptr(f.light.direction));
    glUniform3fv(glGetUniformLocation(p, "uSun"), 1, glm::value_ptr(glm::vec3(f.light.sunColor)));
    glUniform3fv(glGetUniformLocation(p, "uSky"), 1, glm::value_ptr(glm::vec3(f.light.skyColor)));
    glUniform3fv(glGetUniformLocation(p, "uGroundAmb"), 1, glm::value_ptr(glm::vec3(f.light.groundColor)));
    glUniform1f(glGetUniformLocation(p, "uAmbient"), f.light.ambient);
    glUniform3fv(glGetUniformLocation(p, "uCameraPos"), 1, glm::value_ptr(f.cameraPosition));
    glUniform3fv(glGetUniformLocation(p, "uFogColor"), 1, glm::value_ptr(glm::vec3(f.horizonColor)));
    glUniform2f(glGetUniformLocation(p, "uFog"), f.fogStart, f.fogEnd);
}

// Packs the openings for the ground and shadow shaders, which work on the flat plane: an opening
// at (3, 0, 5) with radius 2 becomes (3, 5, 2, rim width). Only the first MaxOpenings are passed
// on, so openings beyond those are not cut out. `p` must be the program in use.
void SetHoles(GLuint p, const RenderFrame& f) {
    glm::vec4 holes[MaxOpenings] = {};
    glm::vec4 rims[MaxOpenings] = {};
    const int n = std::min(static_cast<int>(f.openings.size()), MaxOpenings);
    for (int i = 0; i < n; ++i) {
        const OpeningDraw& o = f.openings[static_cast<size_t>(i)];
        // A rim with zero alpha gets width 0, which lets the shader skip the band altogether.
        holes[i] = {o.centre.x, o.centre.z, o.radius, o.rimColor.w > 0.0f ? o.rimWidth : 0.0f};
        rims[i] = o.rimColor;
    }
    glUniform4fv(glGetUniformLocation(p, "uHoles"), MaxOpenings, glm::value_ptr(holes[0]));
    // The shadow shader has no uRims, so its location is -1 there and the upload is skipped.
    if (GLint loc = glGetUniformLocation(p, "uRims"); loc >= 0) glUniform4fv(loc, MaxOpenings, glm::value_ptr(rims[0]));
    glUniform1i(glGetUniformLocation(p, "uHoleCount"), n);
}
}  // namespace

// Draws the whole frame and counts its draw calls in _drawCalls. `renderScale` affects only the 3D
// scene: below 0.999 it is drawn smaller and stretched, and anything from there up is drawn at
// exactly the frame's size.
void GlRenderer::Draw(const RenderFrame& f, float renderScale) {
    Impl& d = *_impl;
    _drawCalls = 0;
    const glm::mat4 viewProj = f.projection * f.view;
    // Below full resolution the scene goes to the offscreen image first; the
    // projection is the same, only the pixels are fewer.
    const glm::ivec2 sceneSize(std::max(1, static_cast<int>(std::lround(static_cast<float>(f.width) * renderScale))),
                               std::max(1, static_cast<int>(std::lround(static_cast<float>(f.height) * renderScale))));
    // At 1280 by 720 a scale of 0.5 gives an image of 640 by 360, and the lower limit of 1 keeps a
    // tiny scale from asking for an empty one. At full resolution EnsureScene is not called, so no
    // offscreen image is made.
    const bool scaled = renderScale < 0.999f && d.EnsureScene(sceneSize);
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, d.sceneFbo);
        glViewport(0, 0, sceneSize.x, sceneSize.y);
    } else {
        // No framebuffer is bound on this path: the frame goes to whichever one is bound already.
        glViewport(0, 0, f.width, f.height);
    }
    // glClear leaves the depth buffer alone while depth writes are off, so they have to be on
    // before the clear.
    glDepthMask(GL_TRUE);
    glClearColor(f.clearColor.x, f.clearColor.y, f.clearColor.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Sky: a gradient behind everything (drawn at the far plane).
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(d.skyProgram);
    glUniform3fv(glGetUniformLocation(d.skyProgram, "uTop"), 1, glm::value_ptr(glm::vec3(f.clearColor)));
    glUniform3fv(glGetUniformLocation(d.skyProgram, "uBottom"), 1, glm::value_ptr(glm::vec3(f.horizonColor)));
    glBindVertexArray(d.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCalls;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our meshes wind outward in a left-handed world

    // Opaque meshes, one instanced draw per mesh-and-material batch.
    glUseProgram(d.meshProgram);
    glUniformMatrix4fv(glGetUniformLocation(d.meshProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    SetLighting(d.meshProgram, f);
    glUniform1i(glGetUniformLocation(d.meshProgram, "uTex"), 0);
    const GLint modeLoc = glGetUniformLocation(d.meshProgram, "uMode");
    const GLint hasTexLoc = glGetUniformLocation(d.meshProgram, "uHasTex");
    // Uploads the instances and draws them in one call. The mesh program has to be in use, because
    // the two uniforms are written to the current program.
    auto drawBatch = [&](const Mesh& mesh, const std::vector<MeshInstance>& inst, MeshShading shading,
                         const Texture* tex) {
        if (inst.empty()) return;
        GlMesh& g = d.Upload(mesh);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        // Replaces the buffer's whole contents. Two batches may share a mesh and so this buffer;
        // GL runs commands in order, so the earlier draw still uses its own instances.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(inst.size() * sizeof(MeshInstance)), inst.data(),
                     GL_STREAM_DRAW);
        // The enum's number goes straight to uMode, so MeshShading and the shader have to agree: 1
        // is unlit, 2 the pit, and other values are lit.
        glUniform1i(modeLoc, static_cast<int>(shading));
        glUniform1i(hasTexLoc, tex ? 1 : 0);
        d.Bind(tex, GL_TEXTURE0);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(inst.size()));
        ++_drawCalls;
    };
    for (const MeshBatch& b : f.meshBatches)
        if (b.mesh && !b.translucent) drawBatch(*b.mesh, b.instances, b.shading, b.texture);

    // Pits under the openings: seen only through the holes the ground leaves.
    if (!f.openings.empty()) {
        std::vector<MeshInstance> pits;
        for (const OpeningDraw& o : f.openings) {
            // Scaling is applied first and the move second, so the pit stays centred on its
            // opening: radius 2 and depth 3 stretch the mesh by (2, 3, 2) about its own origin.
            glm::mat4 m = glm::translate(glm::mat4(1.0f), o.centre);
            m = glm::scale(m, glm::vec3(o.radius, o.depth, o.radius));
            pits.push_back({m, glm::vec4(1.0f)});
        }
        drawBatch(*MeshFactory::Get(BuiltinMesh::PitWall), pits, MeshShading::Pit, nullptr);
    }

    // The ground with its openings cut out.
    if (!f.grounds.empty()) {
        glUseProgram(d.groundProgram);
        glUniformMatrix4fv(glGetUniformLocation(d.groundProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        SetLighting(d.groundProgram, f);
        SetHoles(d.groundProgram, f);
        // Blending is off here, so the shader's coverage would otherwise have no effect beyond the
        // discarded fragments. It is turned off again after the loop so that the alpha of later
        // passes is not taken for coverage.
        if (d.msaa) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        for (const GroundDraw& g : f.grounds) {
            glUniformMatrix4fv(glGetUniformLocation(d.groundProgram, "uModel"), 1, GL_FALSE, glm::value_ptr(g.model));
            glUniform4fv(glGetUniformLocation(d.groundProgram, "uColor"), 1, glm::value_ptr(g.color));
            glUniform4fv(glGetUniformLocation(d.groundProgram, "uLineColor"), 1, glm::value_ptr(g.lineColor));
            glUniform1f(glGetUniformLocation(d.groundProgram, "uTile"), g.tileSize);
            glBindVertexArray(d.groundVao);
            glDrawElements(GL_TRIANGLES, d.groundIndexCount, GL_UNSIGNED_INT, nullptr);
            ++_drawCalls;
        }
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }

    // Transparent passes: no depth writes, drawn after everything solid.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent things are still tested against the solid scene's depth, but they do not hide
    // one another.
    glDepthMask(GL_FALSE);

    if (!f.shadows.empty()) {
        glUseProgram(d.shadowProgram);
        glUniformMatrix4fv(glGetUniformLocation(d.shadowProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        SetHoles(d.shadowProgram, f);
        glBindVertexArray(d.shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, d.shadowInstances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.shadows.size() * sizeof(BlobShadowInstance)),
                     f.shadows.data(), GL_STREAM_DRAW);
        glDrawElementsInstanced(GL_TRIANGLES, d.groundIndexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(f.shadows.size()));
        ++_drawCalls;
    }

    // Translucent meshes (shock waves, fading props) over the solid scene.
    if (std::any_of(f.meshBatches.begin(), f.meshBatches.end(), [](const MeshBatch& b) { return b.translucent; })) {
        // The shadow pass may have changed the program. The matrix and lighting need not be set
        // again, as a program keeps its uniforms while another is in use.
        glUseProgram(d.meshProgram);
        for (const MeshBatch& b : f.meshBatches)
            if (b.mesh && b.translucent) drawBatch(*b.mesh, b.instances, b.shading, b.texture);
    }

    // The stretch triangle and the next frame's sky triangle wind counterclockwise, which counts
    // as the back under GL_CW, so culling has to stay off until the next frame's meshes.
    glDisable(GL_CULL_FACE);
    if (!f.billboards.empty()) {
        glUseProgram(d.billboardProgram);
        glUniformMatrix4fv(glGetUniformLocation(d.billboardProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        // The inverse of the view matrix takes camera space to world space, so its first two
        // columns are the camera's right and up axes in the world. Billboards built on them face
        // the screen.
        const glm::mat4 inv = glm::inverse(f.view);
        glUniform3fv(glGetUniformLocation(d.billboardProgram, "uRight"), 1, glm::value_ptr(glm::vec3(inv[0])));
        glUniform3fv(glGetUniformLocation(d.billboardProgram, "uUp"), 1, glm::value_ptr(glm::vec3(inv[1])));
        glBindVertexArray(d.billboardVao);
        glBindBuffer(GL_ARRAY_BUFFER, d.billboardVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.billboards.size() * sizeof(BillboardInstance)),
                     f.billboards.data(), GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(f.billboards.size()));
        ++_drawCalls;
    }

    // Draws quad batches in the order given, so later ones cover earlier ones. The font atlas
    // stays on unit 1 for the whole list, while unit 0 changes with each batch. Blending must
    // already be on.
    auto drawQuads = [&](const std::vector<QuadBatch>& batches, const glm::mat4& vp) {
        glUseProgram(d.quadProgram);
        glUniformMatrix4fv(glGetUniformLocation(d.quadProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
        glUniform1i(glGetUniformLocation(d.quadProgram, "uTex"), 0);
        glUniform1i(glGetUniformLocation(d.quadProgram, "uFont"), 1);
        d.Bind(f.fontAtlas, GL_TEXTURE1);
        glBindVertexArray(d.quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, d.quadVbo);
        for (const QuadBatch& b : batches) {
            if (b.vertices.empty()) continue;
            if (b.depthTest) glEnable(GL_DEPTH_TEST);
            else glDisable(GL_DEPTH_TEST);
            d.Bind(b.texture, GL_TEXTURE0);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(QuadVertex)),
                         b.vertices.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.vertices.size()));
            ++_drawCalls;
        }
    };
    drawQuads(f.worldQuads, viewProj);
    // World quads are already in the scene image; the UI comes after the stretch, so text and
    // panels stay sharp at any render scale. The stretch overwrites the whole screen with blending
    // and depth testing off, and blending is turned back on for the UI.
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, f.width, f.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(d.stretchProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.sceneColor);
        glUniform1i(glGetUniformLocation(d.stretchProgram, "uScene"), 0);
        glBindVertexArray(d.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++_drawCalls;
        glEnable(GL_BLEND);
    }
    // UI vertices are in pixels of the full-size frame, with the origin at the lower left and y
    // up.
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(f.width), 0.0f, static_cast<float>(f.height), -1.0f, 1.0f);
    drawQuads(f.uiQuads, ortho);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Returns RGBA bytes with the top row first, taken from the lower-left `width` by `height` pixels
// of the framebuffer bound for reading. GL delivers the bottom row first, so the rows are
// reversed: with a height of 3, row 0 of the result is row 2 as read.
std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    std::vector<std::uint8_t> bottomUp(rows.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&rows[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    return rows;
}

}  // namespace platform
