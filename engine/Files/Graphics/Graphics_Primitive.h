// Untextured shapes in the draw colour and alpha (points, lines, arrows, rectangles, rounded
// rectangles, ellipses, triangles, buttons, health bars) and the user-built primitives of
// draw_primitive_begin ... draw_primitive_end. Shapes are offset by one pixel (the primitive
// pixel offset) and share the batch with textured quads through the white texture.
#pragma once

#include <cstdint>

// Circle precision: 4-64, a multiple of 4 (24 at start-up).
void GR_SetCirclePrecision(int32_t precision);
int32_t GR_GetCirclePrecision();
void GR_InitCirclePrecision();
// The start-up step that sets the circle precision (the built-in image block registers itself
// on first use).
void Startup_RegisterBuiltinImages();

void GR_Draw_Point(float x, float y);
void GR_Draw_PointColour(float x, float y, uint32_t colour);
void GR_Draw_Line(float x1, float y1, float x2, float y2);
void GR_Draw_LineColour(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2);
void GR_Draw_LineWidth(float x1, float y1, float x2, float y2, float width);
void GR_Draw_LineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t colour1, uint32_t colour2);
void GR_Draw_Arrow(float x1, float y1, float x2, float y2, float size);
// draw_rectangle in the draw colour.
void Draw_RectangleColoured(float x1, float y1, float x2, float y2, bool outline);
// Corner colours top-left, top-right, bottom-right, bottom-left.
void GR_Draw_RectangleColours(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                              uint32_t c4, bool outline);
void GR_Draw_RoundRect(float x1, float y1, float x2, float y2, float xradius, float yradius, bool outline);
void GR_Draw_RoundRectColour(float x1, float y1, float x2, float y2, float xradius, float yradius, uint32_t centre,
                             uint32_t edge, bool outline);
void GR_Draw_RoundRectColours(float x1, float y1, float x2, float y2, float xradius, float yradius, uint32_t centre,
                              uint32_t edge, bool outline);
void GR_Draw_Ellipse(float x1, float y1, float x2, float y2, bool outline);
void GR_Draw_EllipseColour(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline);
void GR_Draw_EllipseColours(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline);
void GR_Draw_Circle(float x, float y, float r, bool outline);
void GR_Draw_CircleColour(float x, float y, float r, uint32_t centre, uint32_t edge, bool outline);
void GR_Draw_Triangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void GR_Draw_TriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                            uint32_t c3, bool outline);
void GR_Draw_Button(float x1, float y1, float x2, float y2, bool up);
void GR_Draw_Healthbar(float x1, float y1, float x2, float y2, float amount, uint32_t backColour, uint32_t minColour,
                       uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack, bool showBorder);
// The colour's top byte is replaced by the alpha as a byte.
void GR_Draw_ClearAlpha(uint32_t colour, float alpha);

// The primitive builder: up to 1001 vertices of one primitive type, drawn as one run at the end.
// texture: a texture id, -1 for none, or a texture page entry reference the engine handed out
// (Graphics_TextureRef.h); anything else raises "Illegal texture supplied.".
constexpr int32_t kPrimitiveBuilderVertices = 1001;
void GR_Primitive_Begin(int32_t type, intptr_t texture);
void GR_Primitive_Vertex(float x, float y);
void GR_Primitive_VertexColour(float x, float y, uint32_t colour, float alpha);
void GR_Primitive_VertexTexture(float x, float y, float u, float v);
void GR_Primitive_VertexTextureColour(float x, float y, float u, float v, uint32_t colour, float alpha);
// Whole primitives only: a triangle list of 7 vertices draws its 2 triangles.
void GR_Primitive_End();
int32_t GR_Primitive_Count();
