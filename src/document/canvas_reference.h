// The straightforward full recomposition, kept as the reference of the
// incremental canvas composite (canvas.h), of the exports and of the merges.
//
// A stack is composed onto a backdrop R (white on the canvas, transparent for
// the exports; an isolated group's contents onto transparent), its entries
// bottom first (StackEntries, masks left out):
//  - an entry hidden or at opacity 0 adds nothing, nor do those clipping to it;
//  - its picture P: a paint layer's pixels; an isolated group's contents
//    composed onto transparent; an adjustment layer's adjustment of R as it is;
//  - P's alpha A is scaled by its mask's value M when it has one and it is
//    enabled, ScaleAlpha(A, M), and when it clips by the alpha of its base (the
//    nearest entry under it in its stack that does not clip: the base's
//    picture, its mask applied); with no base, or a base that adds nothing,
//    a clipping entry adds nothing;
//  - R becomes P laid over R in the entry's blend mode at its opacity, as
//    BlendLayerOverPicture lays a layer over a picture;
//  - a pass-through group's contents are composed onto a copy R' of R, and R
//    becomes MixPixel(R, R', t) with t = EffectiveAlpha(opacity, M) (M its
//    mask's value, scaled like an alpha by the base's when it clips; its blend
//    mode is not used). As a base, its alpha is that of its contents composed
//    onto transparent.
#pragma once

#include <cstdint>
#include <vector>

#include "document/layer.h"
#include "platform/image.h"

namespace colvaro {

// An alpha scaled by a mask value or a base's alpha: round(a * m / 255).
constexpr std::uint32_t ScaleAlpha(std::uint32_t a, std::uint32_t m) { return (a * m + 127) / 255; }

// The picture r moved toward r2 by t (0: r, 255: r2), colours weighted by
// their alphas: alpha floor((A2 t + A (255 - t)) / 255), each colour
// floor((C2 A2 t + C A (255 - t)) / (A2 t + A (255 - t))) (r where both weigh nothing).
Color MixPixel(Color r, Color r2, std::uint32_t t);

// `picture` (32-bit, the layers' size) with stack `parent` of `layers` composed onto it.
void ComposeStackOntoReference(const std::vector<Layer>& layers, LayerId parent, Image& picture);

// The whole of `layers` composed onto a width x height picture of `backdrop`.
Image ComposeLayersReference(const std::vector<Layer>& layers, int width, int height, Color backdrop);

// `canvas` becomes a docWidth x docHeight 32-bit image holding the current
// document's stack composed onto transparent, as the canvas surface holds it.
void ComposeReference(Image& canvas);
// The same composed onto white, 24-bit: what a stroke's colour sample reads
// (CanvasPixel) and the picture exported without alpha.
void ComposeOverWhiteReference(Image& canvas);

}  // namespace colvaro
