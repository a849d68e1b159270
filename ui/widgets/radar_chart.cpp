/*
 * Draws a list of numbers as a polygon fanned around the centre of its rectangle and keeps that
 * list bound to a data path. The binder's RebuildAsync resolves the path, converts the items and
 * hands them to the chart, which copies them and marks its vertices dirty. OnPopulateMesh builds
 * the mesh from that copy.
 */
#include "ui/widgets/radar_chart.h"

#include <cmath>
#include <numbers>

#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "framework/debug.h"

namespace {

using core::binding::DataBinding;

}  // namespace

namespace kavro::controls::radarchart {

void RadarChartFill::SetParameter(const std::vector<float>* parameter) {
  if (!parameter) return;
  _parameter = *parameter;
  SetVerticesDirty();
}

void RadarChartFill::OnPopulateMesh(engine::ui::MeshBuilder& builder) {
  // Cleared before the size check, so an empty list leaves no polygon behind.
  builder.Clear();
  const int n = static_cast<int>(_parameter.size());
  if (n < 1) {
    core::Debug::LogWarning("RadarChartFill: no values");
    return;
  }
  const engine::Rect r = GetPixelAdjustedRect();
  const engine::Vector2 c = r.Center();
  const float w = r.width, h = r.height;
  const engine::Color32 colour = engine::ui::ToColor32(color);
  builder.AddVert({c.x, c.y, 0}, colour, {0, 0});
  for (int i = 0; i < n; ++i) {
    // Five values step by 72 degrees from the top: 90, 162, 234, 306 and 378.
    const float a = (2.0f * static_cast<float>(i) / static_cast<float>(n) + 0.5f) * std::numbers::pi_v<float>;
    builder.AddVert({c.x + w / 2 * std::cos(a) * _parameter[i], c.y + h / 2 * std::sin(a) * _parameter[i], 0}, colour,
                    {0, 0});
  }
  // Vertex 0 is the centre, so value i sits at vertex i + 1. Three values give (0, 1, 2) and (0,
  // 2, 3), and the closing triangle is (0, 3, 1).
  for (int i = 0; i <= n - 2; ++i) builder.AddTriangle(0, i + 1, i + 2);
  builder.AddTriangle(0, n, 1);
}

}  // namespace kavro::controls::radarchart

namespace core::binder {

void RadarChartFillBinder::SetParameters(std::string path) {
  // Setting the current path again neither registers it twice nor asks for a rebuild.
  if (_parameters == path) return;
  _parameters = std::move(path);
  binding::DataBinding::Register(_parameters, this);
  SetDirty(false);
}

void RadarChartFillBinder::Awake() {
  if (!_parameters.empty()) binding::DataBinding::Register(_parameters, this);
}

void RadarChartFillBinder::OnDestroy() {
  DataBinder::OnDestroy();
  _target.Reset();
}

engine::Task<void> RadarChartFillBinder::RebuildAsync() {
  if (!_target) _target = GetComponent<kavro::controls::radarchart::RadarChartFill>();
  auto* chart = _target.Get();
  if (!chart) return engine::CompletedTask();
  const engine::reflect::Value v = binding::DataBinding::GetValue(_parameters, GetNode());
  std::vector<float> values;
  bool ok = v.IsOwnedList() && v.list();
  if (ok) {
    for (const auto& item : *v.list()) {
      if (!item.IsNumber()) {
        // A partial list would change the number of axes, so the first item that is not a number
        // drops them all.
        ok = false;
        break;
      }
      values.push_back(engine::reflect::ConvertToFloat(item));
    }
  }
  chart->SetParameter(ok ? &values : nullptr);
  return engine::CompletedTask();
}

}  // namespace core::binder
