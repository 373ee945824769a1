#pragma once
// Values the editor derives from other fields before each drawing (the redraw driver writes them
// back into its boxes). Pure computations; nothing fails.

namespace pelkano {

// D of a taper ball end mill from its tip radius R and taper angle beta (degrees): twice the
// x at which the taper line touching the ball of radius |R| on its right crosses the horizontal
// line through the ball's centre, 2 |R| / cos beta. 0 when the two lines are parallel or the
// result does not fit a 32-bit float.
float TaperBallDiameter(float r, float betaDegrees);

}  // namespace pelkano
