// Navigation of the web build: Recast/Detour as the @recast-navigation/wasm module, which the game's
// engine/nav drives through window.marvaskNav (engine/nav/web). Meshes are built here with the
// module's own Recast and tile cache, in the steps of the desktop's build (tiles rasterised into
// compressed layers, every tile built from its layers, carving obstacles rebuilding the tiles they
// touch); queries and path following are Detour's. Meshes and obstacles are named by small numbers.
import Recast from './recast-navigation.wasm.js';

const R = await Recast();
const recast = new R.Recast();
const detour = new R.Detour();
// A build context that keeps no log and no timers.
const contextImpl = new R.RecastBuildContextJsImpl();
Object.assign(contextImpl, {
  resetLog() {}, log() {}, resetTimers() {}, startTimer() {}, stopTimer() {}, getAccumulatedTime() { return 0; },
});
const ctx = new R.RecastBuildContext(contextImpl);
const layerBuilder = new R.DetourTileCacheBuilder();
const NULL_AREA = 0;
const WALKABLE_AREA = 63;  // the tile cache's walkable area
const COMPRESSEDTILE_FREE_DATA = 1;
const VERTS_PER_POLYGON = 6;
const MAX_TILE_OBSTACLES = 1024;
const MAX_TOUCHED = 8;  // tile layers one obstacle may touch

const meshes = new Map();
let nextId = 1;

function floats(values) {
  const a = new R.FloatArray();
  a.resize(values.length);
  R.HEAPF32.set(values, a.getDataPointer() / 4);
  return a;
}
function ints(values) {
  const a = new R.IntArray();
  a.resize(values.length);
  R.HEAP32.set(values, a.getDataPointer() / 4);
  return a;
}
function bytes(values) {
  const a = new R.UnsignedCharArray();
  a.resize(values.length);
  R.HEAPU8.set(values, a.getDataPointer());
  return a;
}
const failed = (status) => detour.statusFailed(status);

// The voxel settings of a build and its tile grid (as the desktop's MakeGrid).
function makeGrid(vertices, set) {
  const cs = set.cellSize, ch = set.cellHeight;
  const cfg = {
    cs, ch, walkableSlopeAngle: set.agentSlope,
    walkableHeight: Math.ceil(set.agentHeight / ch),
    walkableClimb: Math.floor(set.agentClimb / ch),
    walkableRadius: Math.ceil(set.agentRadius / cs),
    maxSimplificationError: 1.3,
  };
  cfg.minRegionArea = Math.trunc(set.minRegionArea / (cs * cs));
  cfg.mergeRegionArea = cfg.minRegionArea * 10;
  cfg.tileSize = Math.min(250, Math.max(8, set.tileSize));
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  const lo = [Infinity, Infinity, Infinity], hi = [-Infinity, -Infinity, -Infinity];
  for (let i = 0; i < vertices.length; i += 3)
    for (let k = 0; k < 3; ++k) {
      lo[k] = Math.min(lo[k], vertices[i + k]);
      hi[k] = Math.max(hi[k], vertices[i + k]);
    }
  hi[1] += set.agentHeight;
  cfg.bmin = lo;
  cfg.bmax = hi;
  const size = recast.calcGridSize(lo, hi, cs);
  return {
    cfg, tileWorld: cfg.tileSize * cs,
    tilesX: Math.floor((size.get_width() + cfg.tileSize - 1) / cfg.tileSize),
    tilesZ: Math.floor((size.get_height() + cfg.tileSize - 1) / cfg.tileSize),
  };
}

// Rasterises the triangles over tile (tx, tz) and its border into compressed layers.
function rasteriseTile(m, tris, grid, tx, tz, out) {
  const cfg = grid.cfg;
  const border = cfg.borderSize * cfg.cs;
  const bmin = [cfg.bmin[0] + tx * grid.tileWorld - border, cfg.bmin[1], cfg.bmin[2] + tz * grid.tileWorld - border];
  const bmax = [cfg.bmin[0] + (tx + 1) * grid.tileWorld + border, cfg.bmax[1],
    cfg.bmin[2] + (tz + 1) * grid.tileWorld + border];
  const indices = [], areas = [];
  for (let i = 0; i < tris.areas.length; ++i) {
    const b = i * 4;
    if (tris.boxes[b + 2] < bmin[0] || tris.boxes[b] > bmax[0] || tris.boxes[b + 3] < bmin[2] ||
        tris.boxes[b + 1] > bmax[2]) continue;
    indices.push(tris.indices[i * 3], tris.indices[i * 3 + 1], tris.indices[i * 3 + 2]);
    areas.push(tris.areas[i]);
  }
  if (areas.length === 0) return true;
  const hf = recast.allocHeightfield();
  const chf = recast.allocCompactHeightfield();
  const lset = recast.allocHeightfieldLayerSet();
  const idx = ints(indices), ar = bytes(areas);
  try {
    if (!recast.createHeightfield(ctx, hf, cfg.width, cfg.height, bmin, bmax, cfg.cs, cfg.ch)) return false;
    if (!recast.rasterizeTriangles(ctx, m.verts, m.nverts, idx, ar, areas.length, hf, cfg.walkableClimb))
      return false;
    recast.filterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, hf);
    recast.filterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, hf);
    recast.filterWalkableLowHeightSpans(ctx, cfg.walkableHeight, hf);
    if (!recast.buildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, hf, chf)) return false;
    if (!recast.erodeWalkableArea(ctx, cfg.walkableRadius, chf)) return false;
    // Islands smaller than the minimum region area are dropped (regions reaching the tile's border
    // are kept: their size is not known here).
    if (!recast.buildRegionsMonotone(ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
      return false;
    const spans = chf.get_spanCount();
    for (let i = 0; i < spans; ++i)
      if (chf.get_spans(i).get_reg() === 0) chf.set_areas(i, NULL_AREA);
    if (!recast.buildHeightfieldLayers(ctx, chf, cfg.borderSize, cfg.walkableHeight, lset)) return false;
    for (let i = 0; i < lset.get_nlayers(); ++i) {
      const layer = lset.get_layers(i);
      const header = new R.dtTileCacheLayerHeader();
      header.set_magic(detour.get_TILECACHE_MAGIC());
      header.set_version(detour.get_TILECACHE_VERSION());
      header.set_tx(tx);
      header.set_ty(tz);
      header.set_tlayer(i);
      for (let k = 0; k < 3; ++k) {
        header.set_bmin(k, layer.get_bmin(k));
        header.set_bmax(k, layer.get_bmax(k));
      }
      header.set_width(layer.get_width());
      header.set_height(layer.get_height());
      header.set_minx(layer.get_minx());
      header.set_maxx(layer.get_maxx());
      header.set_miny(layer.get_miny());
      header.set_maxy(layer.get_maxy());
      header.set_hmin(layer.get_hmin());
      header.set_hmax(layer.get_hmax());
      const data = new R.UnsignedCharArray();
      const status = layerBuilder.buildTileCacheLayer(m.compressor, header, recast.getHeightfieldLayerHeights(layer),
        recast.getHeightfieldLayerAreas(layer), recast.getHeightfieldLayerCons(layer), data);
      R.destroy(header);
      if (failed(status)) return false;
      out.push(data);
    }
    return true;
  } finally {
    recast.freeHeightfieldLayerSet(lset);
    recast.freeCompactHeightfield(chf);
    recast.freeHeightfield(hf);
    idx.free();
    ar.free();
  }
}

// Islands of the whole mesh smaller than the minimum region area lose their walkable flag, the
// others get it back (islands that straddle tiles, or that carving cut off).
function flagIslands(m, walkableFlag) {
  const mesh = m.navMesh;
  const count = mesh.getMaxTiles();
  const first = [0];
  for (let i = 0; i < count; ++i) {
    const tile = mesh.getTile(i);
    const header = tile.get_header();
    first.push(first[i] + (R.getPointer(header) ? header.get_polyCount() : 0));
  }
  const seen = new Uint8Array(first[count]);
  const salt = new R.UnsignedIntRef(), ti = new R.UnsignedIntRef(), pi = new R.UnsignedIntRef();
  const area = new R.UnsignedCharRef();
  for (let i = 0; i < count; ++i) {
    const tile = mesh.getTile(i);
    const header = tile.get_header();
    if (!R.getPointer(header)) continue;
    const base = mesh.getPolyRefBase(tile);
    for (let p = 0; p < header.get_polyCount(); ++p) {
      if (seen[first[i] + p]) continue;
      seen[first[i] + p] = 1;
      const island = [], open = [(base | p) >>> 0];
      let size = 0;
      while (open.length > 0) {
        const ref = open.pop();
        island.push(ref);
        mesh.decodePolyId(ref, salt, ti, pi);
        const t = mesh.getTile(ti.get_value());
        const poly = t.get_polys(pi.get_value());
        const v = (k) => poly.get_verts(k) * 3;
        for (let k = 2; k < poly.get_vertCount(); ++k) {
          const a = v(0), b = v(k - 1), c = v(k);
          const abx = t.get_verts(b) - t.get_verts(a), abz = t.get_verts(b + 2) - t.get_verts(a + 2);
          const acx = t.get_verts(c) - t.get_verts(a), acz = t.get_verts(c + 2) - t.get_verts(a + 2);
          size += Math.abs(acx * abz - abx * acz) * 0.5;
        }
        for (let l = poly.get_firstLink(); l !== detour.get_NULL_LINK() >>> 0 && l !== detour.get_NULL_LINK();) {
          const link = t.get_links(l);
          const next = link.get_ref() >>> 0;
          mesh.decodePolyId(next, salt, ti, pi);
          const index = first[ti.get_value()] + pi.get_value();
          if (!seen[index]) {
            seen[index] = 1;
            open.push(next);
          }
          l = link.get_next();
        }
      }
      const keep = size >= m.minRegionArea;
      for (const ref of island) {
        mesh.getPolyArea(ref, area);
        mesh.setPolyFlags(ref, keep && area.get_value() === WALKABLE_AREA ? walkableFlag : 0);
      }
    }
  }
  R.destroy(salt); R.destroy(ti); R.destroy(pi); R.destroy(area);
}

// The tile layers a turned box touches in the cache (its bounds are the circle around the box).
function tilesTouched(m, center, half) {
  const r = 1.41 * Math.max(half[0], half[2]);
  const lo = [center[0] - r, center[2] - r], hi = [center[0] + r, center[2] + r];
  const t0 = lo.map((v, k) => Math.floor((v - m.orig[k * 2]) / m.tileWorld));
  const t1 = hi.map((v, k) => Math.floor((v - m.orig[k * 2]) / m.tileWorld));
  let count = 0;
  for (let tz = Math.max(0, t0[1]); tz <= Math.min(m.tilesZ - 1, t1[1]); ++tz)
    for (let tx = Math.max(0, t0[0]); tx <= Math.min(m.tilesX - 1, t1[0]); ++tx) count += m.layers[tz * m.tilesX + tx];
  return count;
}

// Cuts a box into pieces that each touch no more tile layers than one obstacle may, halving along
// its longer side (as the desktop's build does).
function split(m, center, half, yaw, depth, out) {
  const tiles = tilesTouched(m, center, half);
  if (tiles === 0) return;
  if (tiles > MAX_TOUCHED && depth < 8) {
    const alongX = half[0] >= half[2];
    const axis = alongX ? [Math.cos(yaw), 0, -Math.sin(yaw)] : [Math.sin(yaw), 0, Math.cos(yaw)];
    const smaller = half.slice();
    smaller[alongX ? 0 : 2] *= 0.5;
    const d = smaller[alongX ? 0 : 2];
    split(m, center.map((v, k) => v - axis[k] * d), smaller, yaw, depth + 1, out);
    split(m, center.map((v, k) => v + axis[k] * d), smaller, yaw, depth + 1, out);
    return;
  }
  if (tiles > MAX_TOUCHED) console.error('NavMeshObstacle: a carved box touches too many tile layers; some stay open');
  out.push({ center, half });
}

function updateUntilDone(m) {
  for (let i = 0; i < 4096; ++i) if (m.tileCache.update(m.navMesh).get_upToDate()) return;
}

const filters = new Map();
function filterOf(include, exclude) {
  const key = include * 65536 + exclude;
  let f = filters.get(key);
  if (!f) {
    f = new R.dtQueryFilter();
    f.setIncludeFlags(include);
    f.setExcludeFlags(exclude);
    filters.set(key, f);
  }
  return f;
}

const api = {
  // vertices: x, y, z per vertex; indices: three per triangle; blocked: 1 for a not walkable
  // triangle. Returns the mesh's number, or 0 when nothing walkable came out.
  build(vertices, indices, blocked, set, walkableFlag) {
    const m = {
      compressor: new R.RecastFastLZCompressor(), allocator: new R.RecastLinearAllocator(4 << 20),
      process: new R.TileCacheMeshProcess(), tilesBuilt: 0, minRegionArea: set.minRegionArea,
      walkableFlag, obstacles: new Map(), nextObstacle: 1,
    };
    m.process.process = (params, polyAreas, polyFlags) => {
      const p = R.wrapPointer(params, R.dtNavMeshCreateParams);
      for (let i = 0; i < p.get_polyCount(); ++i)
        R.HEAPU16[polyFlags / 2 + i] = R.HEAPU8[polyAreas + i] === WALKABLE_AREA ? walkableFlag : 0;
      ++m.tilesBuilt;
    };
    const grid = makeGrid(vertices, set);
    m.verts = floats(vertices);
    m.nverts = vertices.length / 3;
    const tris = { indices, areas: new Uint8Array(indices.length / 3), boxes: new Float32Array(indices.length / 3 * 4) };
    const allIndices = ints(indices);
    const marked = bytes(tris.areas);
    recast.markWalkableTriangles(ctx, set.agentSlope, m.verts, m.nverts, allIndices, tris.areas.length, marked);
    for (let i = 0; i < tris.areas.length; ++i) {
      tris.areas[i] = blocked[i] ? NULL_AREA : marked.get(i);
      const a = indices[i * 3] * 3, b = indices[i * 3 + 1] * 3, c = indices[i * 3 + 2] * 3;
      tris.boxes[i * 4] = Math.min(vertices[a], vertices[b], vertices[c]);
      tris.boxes[i * 4 + 1] = Math.min(vertices[a + 2], vertices[b + 2], vertices[c + 2]);
      tris.boxes[i * 4 + 2] = Math.max(vertices[a], vertices[b], vertices[c]);
      tris.boxes[i * 4 + 3] = Math.max(vertices[a + 2], vertices[b + 2], vertices[c + 2]);
    }
    allIndices.free();
    marked.free();
    const layers = [];
    let ok = true;
    m.layers = new Uint8Array(grid.tilesX * grid.tilesZ);
    for (let tz = 0; ok && tz < grid.tilesZ; ++tz)
      for (let tx = 0; ok && tx < grid.tilesX; ++tx) {
        const before = layers.length;
        ok = rasteriseTile(m, tris, grid, tx, tz, layers);
        m.layers[tz * grid.tilesX + tx] = layers.length - before;
      }
    Object.assign(m, { orig: grid.cfg.bmin, tileWorld: grid.tileWorld, tilesX: grid.tilesX, tilesZ: grid.tilesZ });
    // Tile and polygon references share 22 bits.
    const tileBits = layers.length > 0 ? Math.ceil(Math.log2(layers.length)) : 0;
    if (!ok || layers.length === 0 || tileBits > 14) {
      if (tileBits > 14) console.error('NavMesh: ' + layers.length + ' tile layers are more than a mesh can hold');
      m.verts.free();
      return 0;
    }
    const maxTiles = 1 << tileBits;
    const cacheParams = new R.dtTileCacheParams();
    for (let k = 0; k < 3; ++k) cacheParams.set_orig(k, grid.cfg.bmin[k]);
    cacheParams.set_cs(grid.cfg.cs);
    cacheParams.set_ch(grid.cfg.ch);
    cacheParams.set_width(grid.cfg.tileSize);
    cacheParams.set_height(grid.cfg.tileSize);
    cacheParams.set_walkableHeight(set.agentHeight);
    cacheParams.set_walkableRadius(set.agentRadius);
    cacheParams.set_walkableClimb(set.agentClimb);
    cacheParams.set_maxSimplificationError(grid.cfg.maxSimplificationError);
    cacheParams.set_maxTiles(maxTiles);
    cacheParams.set_maxObstacles(MAX_TILE_OBSTACLES);
    m.tileCache = new R.TileCache();
    if (!m.tileCache.init(cacheParams, m.allocator, m.compressor, m.process)) return 0;
    const meshParams = new R.dtNavMeshParams();
    for (let k = 0; k < 3; ++k) meshParams.set_orig(k, grid.cfg.bmin[k]);
    meshParams.set_tileWidth(grid.tileWorld);
    meshParams.set_tileHeight(grid.tileWorld);
    meshParams.set_maxTiles(maxTiles);
    meshParams.set_maxPolys(1 << (22 - tileBits));
    m.navMesh = new R.NavMesh();
    if (!m.navMesh.initTiled(meshParams)) return 0;
    // The cache owns the layers from here on.
    for (const data of layers)
      if (failed(m.tileCache.addTile(data, COMPRESSEDTILE_FREE_DATA).get_status())) return 0;
    for (let tz = 0; tz < grid.tilesZ; ++tz)
      for (let tx = 0; tx < grid.tilesX; ++tx)
        if (failed(m.tileCache.buildNavMeshTilesAt(tx, tz, m.navMesh))) return 0;
    m.query = new R.NavMeshQuery();
    if (failed(m.query.init(m.navMesh, 4096))) return 0;
    m.tilesAfterBuild = m.tilesBuilt;
    flagIslands(m, walkableFlag);
    const id = nextId++;
    meshes.set(id, m);
    return id;
  },
  free(id) {
    const m = meshes.get(id);
    if (!m) return;
    meshes.delete(id);
    m.query.destroy();
    m.tileCache.destroy();
    m.navMesh.destroy();
    m.verts.free();
  },
  // Polygon count and box of every tile: 7 numbers each.
  tiles(id) {
    const m = meshes.get(id);
    const out = [];
    for (let i = 0; i < m.navMesh.getMaxTiles(); ++i) {
      const header = m.navMesh.getTile(i).get_header();
      if (!R.getPointer(header)) continue;
      out.push(header.get_polyCount());
      for (let k = 0; k < 3; ++k) out.push(header.get_bmin(k));
      for (let k = 0; k < 3; ++k) out.push(header.get_bmax(k));
    }
    return out;
  },
  rebuiltTiles(id) {
    const m = meshes.get(id);
    return m ? m.tilesBuilt - m.tilesAfterBuild : 0;
  },
  // A box turned by yaw about +y; returns the obstacle's number, 0 when the cache is full. The
  // cache keeps a box as turned, touching the tiles under its circle: a box touching more tile
  // layers than one obstacle may is cut into pieces along its longer side.
  addBox(id, center, half, yaw) {
    const m = meshes.get(id);
    const pieces = [];
    split(m, center, half, yaw, 0, pieces);
    const refs = [];
    for (const p of pieces) {
      const c = new R.Vec3(p.center[0], p.center[1], p.center[2]), h = new R.Vec3(p.half[0], p.half[1], p.half[2]);
      let result = m.tileCache.addBoxObstacle(c, h, yaw);
      if (failed(result.get_status())) {
        // The cache's request queue is full: let it catch up once.
        updateUntilDone(m);
        result = m.tileCache.addBoxObstacle(c, h, yaw);
      }
      R.destroy(c);
      R.destroy(h);
      if (failed(result.get_status())) {
        console.error('NavMeshObstacle: more carved boxes than a mesh holds (' + MAX_TILE_OBSTACLES + '); one is left open');
        continue;
      }
      refs.push(result.get_ref());
    }
    if (refs.length === 0) return 0;
    const n = m.nextObstacle++;
    m.obstacles.set(n, refs);
    return n;
  },
  removeObstacle(id, n) {
    const m = meshes.get(id);
    const refs = m.obstacles.get(n);
    if (refs === undefined) return false;
    m.obstacles.delete(n);
    let ok = true;
    for (const ref of refs) {
      if (!failed(m.tileCache.removeObstacle(ref))) continue;
      updateUntilDone(m);
      if (failed(m.tileCache.removeObstacle(ref))) ok = false;
    }
    return ok;
  },
  // Rebuilds the tiles under the obstacles added or removed since the last call.
  update(id) {
    const m = meshes.get(id);
    updateUntilDone(m);
    flagIslands(m, m.walkableFlag);
  },
  nearest(id, center, extents, include, exclude) {
    const m = meshes.get(id);
    const ref = new R.UnsignedIntRef(), point = new R.Vec3(), over = new R.BoolRef();
    const status = m.query.findNearestPoly(center, extents, filterOf(include, exclude), ref, point, over);
    const out = { status, ref: ref.get_value() >>> 0, point: [point.get_x(), point.get_y(), point.get_z()] };
    R.destroy(ref); R.destroy(point); R.destroy(over);
    return out;
  },
  findPath(id, startRef, endRef, start, end, include, exclude, maxPath) {
    const m = meshes.get(id);
    const path = new R.UnsignedIntArray();
    path.resize(maxPath);
    const status = m.query.findPath(startRef, endRef, start, end, filterOf(include, exclude), path, maxPath);
    const polys = [];
    for (let i = 0; i < path.get_size(); ++i) polys.push(path.get(i) >>> 0);
    path.free();
    return { status, polys };
  },
  closestPointOnPoly(id, ref, pos) {
    const m = meshes.get(id);
    const point = new R.Vec3(), over = new R.BoolRef();
    const status = m.query.closestPointOnPoly(ref, pos, point, over);
    const out = { status, point: [point.get_x(), point.get_y(), point.get_z()], over: over.get_value() };
    R.destroy(point); R.destroy(over);
    return out;
  },
  polyHeight(id, ref, pos) {
    const m = meshes.get(id);
    const h = new R.FloatRef();
    const status = m.query.getPolyHeight(ref, pos, h);
    const out = { status, height: h.get_value() };
    R.destroy(h);
    return out;
  },
  straightPath(id, start, end, polys, maxPoints, options) {
    const m = meshes.get(id);
    const path = new R.UnsignedIntArray();
    path.resize(polys.length);
    R.HEAPU32.set(polys, path.getDataPointer() / 4);
    const points = new R.FloatArray(), flags = new R.UnsignedCharArray(), refs = new R.UnsignedIntArray();
    points.resize(maxPoints * 3);
    flags.resize(maxPoints);
    refs.resize(maxPoints);
    const count = new R.IntRef();
    const status = m.query.findStraightPath(start, end, path, points, flags, refs, count, maxPoints, options);
    const n = count.get_value();
    const out = { status, points: [], flags: [], refs: [] };
    for (let i = 0; i < n; ++i) {
      out.points.push(points.get(i * 3), points.get(i * 3 + 1), points.get(i * 3 + 2));
      out.flags.push(flags.get(i));
      out.refs.push(refs.get(i) >>> 0);
    }
    path.free(); points.free(); flags.free(); refs.free(); R.destroy(count);
    return out;
  },
  moveAlongSurface(id, startRef, start, end, include, exclude, maxVisited) {
    const m = meshes.get(id);
    const result = new R.Vec3(), visited = new R.UnsignedIntArray();
    visited.resize(maxVisited);
    const status = m.query.moveAlongSurface(startRef, start, end, filterOf(include, exclude), result, visited, maxVisited);
    const out = { status, point: [result.get_x(), result.get_y(), result.get_z()], visited: [] };
    for (let i = 0; i < visited.get_size(); ++i) out.visited.push(visited.get(i) >>> 0);
    R.destroy(result);
    visited.free();
    return out;
  },
};

window.marvaskNav = api;
window.dispatchEvent(new Event('marvask-nav-ready'));
