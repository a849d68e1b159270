/*
 * Gives callers control of a director's program through the director pointer alone. Jumps and
 * variables go to the program's context when there is one. Before that, Set stores values with the
 * programmable track class and Get reads them back, while a jump is dropped. Muting works on the
 * tracks of the asset and needs no context.
 */
#include "ui/timeline/director_extensions.h"

#include "ui/timeline/program_context.h"

namespace programmable_timeline::core::extensions {

using engine::timeline::Director;
using program::ProgrammableTrack;

std::shared_ptr<program::ProgramContext> PlayableDirectorExtensions::GetContext(const Director* director) {
  return ProgrammableTrack::GetContext(director);
}

void PlayableDirectorExtensions::Jump(Director* director, const std::string& label) {
  if (auto context = GetContext(director)) context->Jump(label);
}

program::VariableValue PlayableDirectorExtensions::Get(Director* director, const std::string& variable) {
  if (auto context = GetContext(director)) return context->Get(variable);
  // Asked only when there is no context; a name missing here, or from the stored values, gives an
  // empty value.
  if (auto* pre = ProgrammableTrack::PreVariables(director)) {
    if (const auto* v = pre->get(variable)) return *v;
  }
  return {};
}

void PlayableDirectorExtensions::Set(Director* director, const std::string& variable, program::VariableValue value) {
  if (!director) return;
  if (auto context = GetContext(director)) {
    context->Set(variable, std::move(value));
    return;
  }
  // A later Set of the same name replaces the stored value, so the last one before the build
  // counts.
  ProgrammableTrack::AddPreVariables(director).insert_or_assign(variable, std::move(value));
}

void PlayableDirectorExtensions::SetMute(Director* director, const std::string& target, bool muted) {
  if (!director || !director->asset()) return;
  auto found = attribute::TrackAttribute::FindGroup(*director->asset(), target);
  // An unknown path changes no track and reports nothing.
  if (!found) return;
  for (engine::timeline::Track* t : *found) t->SetMuted(muted);
}

}  // namespace programmable_timeline::core::extensions
