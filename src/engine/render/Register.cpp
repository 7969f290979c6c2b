// Registration of the render components that need no code of their own.
#include "engine/render/PostProcessing.h"
#include "engine/render/SoftMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace fp {

FP_REGISTER(PostProcessing);
FP_REGISTER(TextMesh);
FP_REGISTER(SoftMask);
FP_REGISTER(SpriteRenderer);

} // namespace fp
