version: 1.10
verts: 4
normals: 0
colors: 0
tex1s: 0
tex2s: 0
tangents: 0
materials: 1
adjuncts: 4
primitives: 4
matrices: 0
reskins: 0
v 0 0 0
v 1 0 0
v 0 1 0
v 0 0 1
mtl m {
}
packet 4 4 0 {
adj 0 0 0 0
adj 1 0 0 0
adj 2 0 0 0
adj 3 0 0 0
tri 1 2 3
tri 0 2 1
tri 0 1 3
tri 0 3 2
}
