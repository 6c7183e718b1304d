/*
 * Offers edits of single position components in two layers. Four general functions take optional
 * components and do the work; the inline shorthands below forward to them with std::nullopt in the
 * slots to be kept. Set replaces a component while Add offsets it, and names containing Local work
 * relative to the parent.
 */
#pragma once
#include <optional>

namespace platform {
// A forward declaration is enough here because the transform is only passed by reference.
class Transform;
}

// Component-wise edits of a transform's position, local or world. Each reads
// the position once, changes the given components and writes it back once;
// components left empty keep their values.
namespace KeldoGames::TransformPositionExtension {

using OptionalFloat = std::optional<float>;

// An empty argument and zero differ: passing 0 for x moves x to 0, while std::nullopt keeps it.
void SetLocalPosition(platform::Transform& t, OptionalFloat x = std::nullopt, OptionalFloat y = std::nullopt,
                      OptionalFloat z = std::nullopt);
void SetPosition(platform::Transform& t, OptionalFloat x = std::nullopt, OptionalFloat y = std::nullopt,
                 OptionalFloat z = std::nullopt);
// From (1, 2, 3), adding x = 5 and z = -1 gives (6, 2, 2).
void AddLocalPosition(platform::Transform& t, OptionalFloat x = std::nullopt, OptionalFloat y = std::nullopt,
                      OptionalFloat z = std::nullopt);
void AddPosition(platform::Transform& t, OptionalFloat x = std::nullopt, OptionalFloat y = std::nullopt,
                 OptionalFloat z = std::nullopt);

// The plain float converts to a filled optional, so a zero is applied as well.
inline void SetLocalX(platform::Transform& t, float x) { SetLocalPosition(t, x); }
inline void SetLocalY(platform::Transform& t, float y) { SetLocalPosition(t, std::nullopt, y); }
inline void SetLocalZ(platform::Transform& t, float z) { SetLocalPosition(t, std::nullopt, std::nullopt, z); }
inline void SetLocalXY(platform::Transform& t, float x, float y) { SetLocalPosition(t, x, y); }
// The std::nullopt in the middle holds the y slot; without it z would be taken as y.
inline void SetLocalXZ(platform::Transform& t, float x, float z) { SetLocalPosition(t, x, std::nullopt, z); }
inline void SetLocalYZ(platform::Transform& t, float y, float z) { SetLocalPosition(t, std::nullopt, y, z); }

inline void SetX(platform::Transform& t, float x) { SetPosition(t, x); }
inline void SetY(platform::Transform& t, float y) { SetPosition(t, std::nullopt, y); }
inline void SetZ(platform::Transform& t, float z) { SetPosition(t, std::nullopt, std::nullopt, z); }
// One call reads and writes the position once, where SetX followed by SetY would do both twice.
inline void SetXY(platform::Transform& t, float x, float y) { SetPosition(t, x, y); }
inline void SetXZ(platform::Transform& t, float x, float z) { SetPosition(t, x, std::nullopt, z); }
inline void SetYZ(platform::Transform& t, float y, float z) { SetPosition(t, std::nullopt, y, z); }

inline void AddLocalX(platform::Transform& t, float x) { AddLocalPosition(t, x); }
inline void AddLocalY(platform::Transform& t, float y) { AddLocalPosition(t, std::nullopt, y); }
inline void AddLocalZ(platform::Transform& t, float z) { AddLocalPosition(t, std::nullopt, std::nullopt, z); }
inline void AddLocalXY(platform::Transform& t, float x, float y) { AddLocalPosition(t, x, y); }
inline void AddLocalXZ(platform::Transform& t, float x, float z) { AddLocalPosition(t, x, std::nullopt, z); }
inline void AddLocalYZ(platform::Transform& t, float y, float z) { AddLocalPosition(t, std::nullopt, y, z); }

// The offset is in world units along world x, not along the object's own axis.
inline void AddX(platform::Transform& t, float x) { AddPosition(t, x); }
inline void AddY(platform::Transform& t, float y) { AddPosition(t, std::nullopt, y); }
inline void AddZ(platform::Transform& t, float z) { AddPosition(t, std::nullopt, std::nullopt, z); }
inline void AddXY(platform::Transform& t, float x, float y) { AddPosition(t, x, y); }
inline void AddXZ(platform::Transform& t, float x, float z) { AddPosition(t, x, std::nullopt, z); }
inline void AddYZ(platform::Transform& t, float y, float z) { AddPosition(t, std::nullopt, y, z); }

}  // namespace KeldoGames::TransformPositionExtension
