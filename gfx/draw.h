// The drawing primitives on a canvas, in its drawing colour (Cls in its clear colour). Coordinates get
// the canvas origin added; everything is clipped to the viewport. Filled shapes are rectangle fills (one
// per shape, edge or row); Line stores single pixels.
#pragma once

class Canvas;

void drawCls(Canvas& c);
void drawPlot(Canvas& c, int x, int y);
// Both end points included; clipped with Cohen-Sutherland, drawn with Bresenham.
void drawLine(Canvas& c, int x1, int y1, int x2, int y2);
void drawRect(Canvas& c, int x, int y, int w, int h, bool solid);
// The ellipse inscribed in (x, y, w, h).
void drawOval(Canvas& c, int x, int y, int w, int h, bool solid);
