#pragma once
#include "platform/physics/Collider2D.h"

// The truck, for the props: its chassis ("Player") or one of its wheels ("Wheel").
inline bool IsTruck(const engine::Collider2D& other) { return other.CompareTag("Player") || other.CompareTag("Wheel"); }
