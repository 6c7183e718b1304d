#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Math helpers with the conventions the game is written in: +x right, +y up,
// +z forward (left-handed), angles in degrees, rotations applied Z, then X,
// then Y.
namespace platform::Mathf {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;
inline constexpr float Epsilon = 1.17549435e-38f;

float Clamp(float value, float min, float max);
float Clamp01(float value);
int Clamp(int value, int min, int max);
float Lerp(float a, float b, float t);          // t clamped to 0..1
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float value);
float MoveTowards(float current, float target, float maxDelta);
bool Approximately(float a, float b);
float Repeat(float t, float length);
float PingPong(float t, float length);
float DeltaAngle(float current, float target);  // degrees, -180..180
float Sign(float value);                        // 1 for zero, as engines do

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);

// Quaternion from Euler angles in degrees: roll about z, then pitch about x,
// then yaw about y.
glm::quat Euler(const glm::vec3& degrees);
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }
// Euler angles in degrees (each in 0..360) of a rotation, inverse of Euler().
glm::vec3 EulerAngles(const glm::quat& q);
// Rotation whose +z looks along `forward` with +y as close to `up` as possible.
// A zero forward gives the identity.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
float Angle(const glm::quat& a, const glm::quat& b);  // degrees
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float Angle(const glm::vec3& from, const glm::vec3& to);  // degrees, 0..180

}  // namespace platform::Mathf
