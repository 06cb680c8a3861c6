#pragma once
// engine::HingeJoint lives with the other joints (Joint.h).

#include "engine/physics/Joint.h"
