#!/usr/bin/env bash
# Fails when a name the engine no longer uses comes back: the engine speaks of
# scene objects, delayed calls by name, clones and draw order.
#   vocabulary_check.sh [ROOT]
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$ROOT"

OLD=(
  GameObject gameObject activeSelf activeInHierarchy isActiveAndEnabled
  Awake playOnAwake OnEnable OnDisable OnDestroy DontDestroyOnLoad Destroy
  Instantiate Invoke InvokeRepeating CancelInvoke IsInvoking
  SendMessage BroadcastMessage FindObjectOfType
  GetComponent GetComponents GetComponentInChildren GetComponentsInChildren
  AddComponent sortingOrder eulerAngles localEulerAngles lossyScale
  TransformPoint InverseTransformPoint orthographicSize
  PlayDelayed PlayOneShot isPlaying IsPlaying spatialBlend MakePixelPerfect relations
  AddComponents worldEuler hierarchy Hierarchy
  ScheduleDestroy DestroyNow DestroyComponentNow destroyed_ invokes_ Invocation UIRelationKind
  ScheduleDestroy DestroyNow DestroyComponentNow destroyed_ invokes_ Invocation UIRelationKind
)
pattern="\\b($(IFS='|'; echo "${OLD[*]}"))\\b|\\(Clone\\)|Camera::main\\b|Resources::Load|void Start\\(\\) override"

# Only files the project tracks, so a build folder inside the tree is not read.
if hits=$(git ls-files -z -- engine game tools tests docs | grep -zv '^tests/tree/' |
          xargs -0 grep -n -P -- "$pattern"); then
  echo "vocabulary_check: old engine names are back:"
  echo "$hits"
  exit 1
fi
echo "vocabulary_check: no old engine names in engine/, game/, tools/, tests/, docs/"
