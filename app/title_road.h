// The stand-in title's road: register (or log in with the stored credentials), sync the
// player's state and the master data, and report what was synced.
#pragma once

#include <string>

#include "engine/task/task.h"

namespace kavro::app {

enum class RoadStatus { NotStarted, Running, Succeeded, Failed };

RoadStatus TitleRoadStatus();
// Why the road failed; empty otherwise.
const std::string& TitleRoadFailure();
// Ends the road as failed (a dialog opened, or a step did not complete); the first reason stays.
void FailTitleRoad(std::string reason);
engine::Task<void> RunTitleRoad();
// Counts and versions of the synced state; no credentials.
std::string SyncedSummary();
void ResetTitleRoad();

}  // namespace kavro::app
