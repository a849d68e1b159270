// The blur shader "Addressable/Blur", a CPU image function registered with the built-in shaders.
//
// It draws the source centred in the target at 1/_scale of the target's size (a target _scale
// times the source's size holds it whole, with a margin for the blur to spread into), then blurs
// with a box kernel of (2 * _size + 1) taps per axis, taps _accuracy target pixels apart, run
// as a horizontal and then a vertical pass. A pixel's colour is the alpha-weighted mean colour
// of its taps; its alpha is the mean alpha of its taps times _alpha * (2 * _size + 1), capped at
// 1, so that a small _alpha keeps a soft glow and a wide kernel fills in the outline.
#pragma once

#include <memory>

namespace engine::media {

class Shader;

inline constexpr const char* kBlurShaderName = "Addressable/Blur";

// A new shader object of that name (Shader::Find answers the built-in one).
std::shared_ptr<Shader> MakeBlurShader();

}  // namespace engine::media
