; Included by includes.bb (twice: read once).
Include "shapes.bb"
Type Shape
  Field sides
End Type
Const TRIANGLE = 3
Function Describe$(s.Shape)
  Return "shape with " + s\sides + " sides"
End Function
